// One message as it travels over TCP or UDP: an 11-byte header (type, slot, timestamp, reliable
// flag, payload length; the multi-byte fields little-endian) followed by at most 1,389 payload bytes.
#pragma once

#include <cstdint>
#include <string>

#include "core/Network/PacketBuffer.h"

namespace tessel {

class BitStream;

class Packet {
 public:
  static constexpr uint32_t kHeaderSize = 11;
  static constexpr uint32_t kMaxPayload = PacketBuffer::kCapacity;
  static constexpr uint32_t kMaxWireSize = kHeaderSize + kMaxPayload;  // 1,400
  static constexpr uint8_t kNoType = 0xFF;
  static constexpr uint8_t kNoSlot = 0xFF;

  Packet();
  Packet(const Packet& other);
  // Copies only when the two packets differ by operator==.
  Packet& operator=(const Packet& other);
  ~Packet();

  void Reset();
  // Length 0 and an empty payload; the rest of the header stays.
  void ClearPayload();
  // Fills the packet from received bytes. Returns whether it parsed; see the definition for the
  // cases that leave the packet unparsed.
  bool Parse(const uint8_t* bytes, uint64_t count);
  // Rebuilds and returns the wire image; GetWireLength bytes of it are the message.
  const uint8_t* Serialize();
  uint32_t GetWireLength() const { return payload_.GetSize() + kHeaderSize; }

  // The payload length a header announces (bytes 7-10, little-endian).
  static uint32_t AnnouncedLength(const uint8_t* header);

  void WriteByte(uint8_t value);
  void WriteInt(uint32_t value);
  void WriteFloat(float value);
  void WriteString(const std::string& text);
  void WriteBlob(const BitStream& stream);

  uint8_t ReadByte() { return payload_.ReadByte(); }
  uint32_t ReadInt() { return payload_.ReadInt(); }
  float ReadFloat() { return payload_.ReadFloat(); }
  std::string ReadString() { return payload_.ReadString(); }
  void ReadBlob(BitStream& out) { payload_.ReadBlob(out); }

  // A copy of the payload when it is valid, else an empty buffer.
  PacketBuffer GetPayload() const;
  // The payload becomes the given one (copied only where it differs), its cursor at the start, and
  // the length follows it; an invalid payload counts as empty.
  void SetPayload(const PacketBuffer& payload);
  PacketBuffer& Payload() { return payload_; }
  const PacketBuffer& Payload() const { return payload_; }
  // 1,389 payload bytes of 0xFF: the probe datagram.
  void FillProbe();

  // Type, slot, length, payload and timestamp (as floats: +0 equals -0, NaN never matches); the
  // reliable and parsed flags are not compared.
  bool operator==(const Packet& other) const;
  bool operator!=(const Packet& other) const { return !(*this == other); }

  uint8_t GetType() const { return type_; }
  void SetType(uint8_t type) { type_ = type; }
  uint8_t GetSlot() const { return slot_; }
  void SetSlot(uint8_t slot) { slot_ = slot; }
  float GetTimestamp() const { return timestamp_; }
  void SetTimestamp(float timestamp) { timestamp_ = timestamp; }
  uint8_t GetReliable() const { return reliable_; }
  void SetReliable(uint8_t reliable) { reliable_ = reliable; }
  uint32_t GetLength() const { return length_; }
  bool IsParsed() const { return parsed_; }

 private:
  void FollowPayloadSize() { length_ = payload_.GetSize(); }
  // The given payload when it is valid, else an empty one.
  void TakePayload(const PacketBuffer& payload);

  uint8_t type_;
  uint8_t slot_;
  float timestamp_;
  uint8_t reliable_;
  uint32_t length_;
  PacketBuffer payload_;
  bool parsed_;
  uint8_t wire_[kMaxWireSize];
};

}  // namespace tessel
