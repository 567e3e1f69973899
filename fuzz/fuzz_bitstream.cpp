// Reads a received stream image to exhaustion, then checks that what the input's words write
// reads back unchanged.
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "core/Network/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t image[tessel::BitStream::kImageSize] = {};
  std::memcpy(image, data, size < sizeof image ? size : sizeof image);
  tessel::BitStream received;
  received.Assign(image);
  for (int reads = 0; !received.IsExhausted() && reads < 4000; ++reads) {
    if (reads % 2) received.ReadFloat();
    else received.ReadInt();
    if (received.GetCursor() > tessel::BitStream::kCapacityBits) std::abort();
  }
  if (received.GetByteCount() > tessel::BitStream::kImageSize) std::abort();

  FuzzInput words(data, size);
  tessel::BitStream written;
  int32_t values[512];
  int count = 0;
  while (!words.Empty() && count < 512) {
    uint32_t before = written.GetEnd();
    values[count] = static_cast<int32_t>(words.Word());
    written.WriteInt(values[count]);
    if (written.GetEnd() == before) break;  // full: the write was dropped
    ++count;
  }
  tessel::BitStream back;
  back.Assign(written.GetData());
  for (int i = 0; i < count; ++i) {
    if (back.ReadInt() != values[i]) std::abort();
  }
  return 0;
}
