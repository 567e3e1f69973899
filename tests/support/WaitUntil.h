// Polling for loopback tests: a condition is retried until it holds or about three seconds have
// passed (a failure, not a time measurement).
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

template <class Condition>
bool WaitUntil(Condition cond) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return cond();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

}  // namespace testsupport
