// The write side of packets and payloads: the input picks a run of writes (bytes, ints, floats, strings, blobs). A
// write that fits is kept whole and every field kept reads back exactly; the first that does not fit sets the
// overflow flag and it and everything after it are left out, so nothing stands behind a dropped field. The written
// packet then goes through SetPayload, assignment, compare, and its wire image, and must come back the same.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/Network/BitStream.h"
#include "core/Network/Packet.h"

namespace {

using tessel::BitStream;
using tessel::Packet;
using tessel::PacketBuffer;

void Require(bool holds) {
  if (!holds) std::abort();
}

struct Field {
  int kind;
  uint32_t word;
  std::string text;
  std::vector<uint8_t> blob;  // the stream's image bytes that travel
};

uint32_t WireSize(const Field& field) {
  switch (field.kind) {
    case 0: return 1;
    case 1:
    case 2: return 4;
    case 3: return 4 + static_cast<uint32_t>(field.text.size());
    default: return 4 + static_cast<uint32_t>(field.blob.size());
  }
}

Field ChooseField(FuzzInput& input, BitStream& stream) {
  Field field;
  field.kind = input.Byte() % 5;
  field.word = input.Word();
  if (field.kind == 3) {
    // Up to about half a payload, without NUL: a reader's text ends at the first NUL by design.
    const size_t length = (size_t(input.Byte()) << 2) | (input.Byte() & 3);
    for (size_t i = 0; i < length; ++i) field.text.push_back(static_cast<char>(1 + input.Byte() % 255));
  } else if (field.kind == 4) {
    stream.Reset();
    const int count = input.Byte() % 200;
    for (int i = 0; i < count; ++i) stream.WriteInt(static_cast<int32_t>(input.Word()));
    field.blob.assign(stream.GetData(), stream.GetData() + stream.GetByteCount());
  }
  return field;
}

void Write(Packet& packet, const Field& field, const BitStream& stream) {
  switch (field.kind) {
    case 0: packet.WriteByte(static_cast<uint8_t>(field.word)); break;
    case 1: packet.WriteInt(field.word); break;
    case 2: {
      float value;
      std::memcpy(&value, &field.word, sizeof value);
      packet.WriteFloat(value);
      break;
    }
    case 3: packet.WriteString(field.text); break;
    default: packet.WriteBlob(stream);
  }
}

void ReadBack(Packet& packet, const Field& field) {
  switch (field.kind) {
    case 0: Require(packet.ReadByte() == static_cast<uint8_t>(field.word)); break;
    case 1: Require(packet.ReadInt() == field.word); break;
    case 2: {
      const float value = packet.ReadFloat();
      uint32_t pattern;
      std::memcpy(&pattern, &value, sizeof pattern);
      Require(pattern == field.word);
      break;
    }
    case 3: Require(packet.ReadString() == field.text); break;
    default: {
      BitStream out;
      packet.ReadBlob(out);
      Require(out.GetByteCount() == field.blob.size());
      Require(field.blob.empty() || std::memcmp(out.GetData(), field.blob.data(), field.blob.size()) == 0);
    }
  }
}

void ReadAll(Packet& packet, const std::vector<Field>& kept) {
  packet.Payload().RewindCursor();
  for (const Field& field : kept) ReadBack(packet, field);
  Require(packet.Payload().GetCursor() == packet.Payload().GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Packet packet;
  packet.SetType(input.Byte());
  packet.SetSlot(input.Byte());
  packet.SetTimestamp(static_cast<float>(input.Word() % 100000) / 8.0f);

  std::vector<Field> kept;
  uint32_t used = 0;
  bool dropped = false;
  BitStream stream;
  for (int i = 0; i < 400 && !input.Empty(); ++i) {
    const Field field = ChooseField(input, stream);
    Write(packet, field, stream);
    if (!dropped && used + WireSize(field) <= PacketBuffer::kCapacity) {
      kept.push_back(field);
      used += WireSize(field);
    } else {
      dropped = true;
    }
    Require(packet.Payload().GetSize() == used);
    Require(packet.Payload().HasOverflowed() == dropped);
  }
  Require(packet.GetLength() == used);
  const uint8_t* bytes = packet.Payload().GetData();
  for (uint32_t i = used; i < PacketBuffer::kCapacity; ++i) Require(bytes[i] == 0);
  ReadAll(packet, kept);

  // SetPayload and assignment carry the same fields; compare sees no difference, and does see one byte changed.
  Packet handed;
  handed.SetPayload(packet.GetPayload());
  Require(handed.GetLength() == used);
  ReadAll(handed, kept);
  Packet assigned;
  assigned = packet;
  Require(assigned == packet);
  ReadAll(assigned, kept);
  PacketBuffer copy = packet.GetPayload();
  Require(!copy.Compare(packet.Payload()));
  if (used > 0) {
    std::vector<uint8_t> changed(bytes, bytes + used);
    changed[input.Word() % used] ^= 0x5A;
    PacketBuffer other;
    other.SetData(changed.data(), used);
    Require(other.Compare(packet.Payload()));
  }

  // The wire image parses back into the same packet.
  const uint8_t* image = packet.Serialize();
  Packet parsed;
  if (used > 0) {
    Require(parsed.Parse(image, packet.GetWireLength()));
    Require(parsed == packet);
    ReadAll(parsed, kept);
  }
  return 0;
}
