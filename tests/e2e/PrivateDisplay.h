#pragma once
// An X server of the test's own (Xvfb), for a test that changes what the whole screen shows (full screen), so
// it cannot disturb the windows of tests that share the run's display.
#include "ChildProcess.h"

#include <chrono>
#include <memory>
#include <string>

namespace e2e {

class PrivateDisplay {
public:
    // Starts the server with one screen of that size and waits up to `limit` for it to accept connections.
    PrivateDisplay(int width, int height, std::chrono::milliseconds limit);
    // Stops the server the orderly way, so it leaves no lock file of its display behind.
    ~PrivateDisplay();

    bool IsRunning() const { return !m_name.empty(); }
    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_name;
};

}  // namespace e2e
