// Parses the input as one received message and reads its payload with every reader in an order
// the input picks; a parsed packet must serialise back to the bytes it came from.
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "core/Network/BitStream.h"
#include "core/Network/Packet.h"

namespace {

void ReadFields(tessel::PacketBuffer& payload, FuzzInput& choices) {
  for (int i = 0; i < 64 && !choices.Empty(); ++i) {
    uint32_t before = payload.GetCursor();
    switch (choices.Byte() % 5) {
      case 0: payload.ReadByte(); break;
      case 1: payload.ReadInt(); break;
      case 2: payload.ReadFloat(); break;
      case 3: payload.ReadString(); break;
      default: {
        tessel::BitStream blob;
        payload.ReadBlob(blob);
        while (!blob.IsExhausted()) blob.ReadInt();
      }
    }
    if (payload.GetCursor() < before || payload.GetCursor() > tessel::PacketBuffer::kCapacity) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessel::Packet packet;
  if (packet.Parse(data, size)) {
    if (packet.Payload().IsValid()) {
      const uint8_t* image = packet.Serialize();
      if (packet.GetWireLength() > size || std::memcmp(image, data, packet.GetWireLength()) != 0) std::abort();
    }
    FuzzInput choices(data, size);
    ReadFields(packet.Payload(), choices);
  }

  // The same bytes as a payload of their own, read in the order the input's tail picks.
  tessel::PacketBuffer buffer;
  buffer.SetData(data, static_cast<int64_t>(size));
  FuzzInput choices(data + size / 2, size - size / 2);
  ReadFields(buffer, choices);
  return 0;
}
