#include "SessionTestKit.h"

#include <filesystem>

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

}  // namespace sessiontest
