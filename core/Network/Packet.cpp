#include "core/Network/Packet.h"

#include <cstring>

namespace tessel {
namespace {

void StoreLittleEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

Packet::Packet() : wire_{} { Reset(); }

Packet::Packet(const Packet& other)
    : type_(other.type_),
      slot_(other.slot_),
      timestamp_(other.timestamp_),
      reliable_(other.reliable_),
      length_(other.length_),
      payload_(other.payload_),
      parsed_(other.parsed_),
      wire_{} {}

Packet& Packet::operator=(const Packet& other) {
  if (this == &other || *this == other) return *this;
  type_ = other.type_;
  slot_ = other.slot_;
  timestamp_ = other.timestamp_;
  reliable_ = other.reliable_;
  length_ = other.length_;
  TakePayload(other.payload_);
  parsed_ = other.parsed_;
  return *this;
}

Packet::~Packet() { payload_.Clear(); }

void Packet::Reset() {
  type_ = kNoType;
  slot_ = kNoSlot;
  timestamp_ = 0.0f;
  reliable_ = 0;
  length_ = 0;
  payload_.Clear();
  parsed_ = false;
}

void Packet::ClearPayload() {
  length_ = 0;
  payload_.Clear();
}

uint32_t Packet::AnnouncedLength(const uint8_t* header) {
  return uint32_t(header[7]) | uint32_t(header[8]) << 8 | uint32_t(header[9]) << 16 | uint32_t(header[10]) << 24;
}

bool Packet::Parse(const uint8_t* bytes, uint64_t count) {
  if (!bytes || count < kHeaderSize) return false;
  uint32_t length = AnnouncedLength(bytes);
  bool payloadInRange = length >= 1 && length <= kMaxPayload;
  // A length of 1..1,389 whose bytes were not all given is an incomplete message: it is left
  // unparsed (so it is never dispatched) rather than filled from bytes that were not received.
  if (payloadInRange && length > count - kHeaderSize) return false;
  type_ = bytes[0];
  slot_ = bytes[1];
  std::memcpy(&timestamp_, bytes + 2, sizeof timestamp_);
  reliable_ = bytes[6];
  length_ = length;
  // A length of 0, or of more than a payload holds, leaves the payload invalid (SetData refuses it).
  payload_.SetData(payloadInRange ? bytes + kHeaderSize : nullptr, length);
  parsed_ = true;
  return true;
}

const uint8_t* Packet::Serialize() {
  std::memset(wire_, 0, sizeof wire_);
  wire_[0] = type_;
  wire_[1] = slot_;
  std::memcpy(wire_ + 2, &timestamp_, sizeof timestamp_);
  wire_[6] = reliable_;
  FollowPayloadSize();
  StoreLittleEndian32(wire_ + 7, length_);
  std::memcpy(wire_ + kHeaderSize, payload_.GetData(), payload_.GetSize());
  return wire_;
}

void Packet::WriteByte(uint8_t value) {
  payload_.WriteByte(value);
  FollowPayloadSize();
}

void Packet::WriteInt(uint32_t value) {
  payload_.WriteInt(value);
  FollowPayloadSize();
}

void Packet::WriteFloat(float value) {
  payload_.WriteFloat(value);
  FollowPayloadSize();
}

void Packet::WriteString(const std::string& text) {
  payload_.WriteString(text);
  FollowPayloadSize();
}

void Packet::WriteBlob(const BitStream& stream) {
  payload_.WriteBlob(stream);
  FollowPayloadSize();
}

PacketBuffer Packet::GetPayload() const { return payload_.IsValid() ? payload_ : PacketBuffer(); }

void Packet::TakePayload(const PacketBuffer& payload) {
  // The buffer's assignment refuses an empty source and keeps the bytes held before, which would
  // then go out again in place of an empty message.
  if (payload.IsValid()) {
    payload_ = payload;
  } else {
    payload_.Clear();
  }
}

void Packet::SetPayload(const PacketBuffer& payload) {
  TakePayload(payload);
  // An equal payload is not copied, which would leave the cursor where the last reader or writer
  // left it; a handed-over payload is always read from its start.
  payload_.RewindCursor();
  FollowPayloadSize();
}

void Packet::FillProbe() {
  uint8_t probe[kMaxPayload];
  std::memset(probe, 0xFF, sizeof probe);
  payload_.SetData(probe, sizeof probe);
  FollowPayloadSize();
}

bool Packet::operator==(const Packet& other) const {
  return type_ == other.type_ && slot_ == other.slot_ && length_ == other.length_ &&
         !payload_.Compare(other.payload_) && timestamp_ == other.timestamp_;
}

}  // namespace tessel
