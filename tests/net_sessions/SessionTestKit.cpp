#include "SessionTestKit.h"

#include <filesystem>

#include "tests/support/CloseLuaAtExit.h"

namespace sessiontest {

int RecordingKind::destroyed = 0;

size_t OpenDescriptorCount() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

namespace {

// The program's Lua state stays open to the end by design; the tests close it, so that a leak
// checker sees only leaks of the code under test.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

}  // namespace

}  // namespace sessiontest
