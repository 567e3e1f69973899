#include "core/Network/PacketBuffer.h"

#include <cstring>

#include "core/Network/BitStream.h"

namespace tessel {
namespace {

uint32_t LoadBigEndian32(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

void StoreBigEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

PacketBuffer::PacketBuffer() { Clear(); }

PacketBuffer& PacketBuffer::operator=(const PacketBuffer& other) {
  if (this != &other && Compare(other)) SetData(other.data_, other.size_);
  return *this;
}

void PacketBuffer::SetData(const uint8_t* bytes, int64_t count) {
  if (!bytes || count < 1 || count > kCapacity) {
    valid_ = false;
    return;
  }
  std::memset(data_, 0, sizeof data_);
  std::memcpy(data_, bytes, static_cast<size_t>(count));
  size_ = static_cast<uint32_t>(count);
  cursor_ = 0;
  valid_ = true;
  overflowed_ = false;
}

void PacketBuffer::Clear() {
  std::memset(data_, 0, sizeof data_);
  size_ = 0;
  cursor_ = 0;
  valid_ = false;
  overflowed_ = false;
}

// Readers are bounded by the capacity, not by the size: bytes past the size are zero, so missing
// trailing fields read as 0 or "".

uint8_t PacketBuffer::ReadByte() {
  if (!CanRead(1)) return 0;
  return data_[cursor_++];
}

uint32_t PacketBuffer::ReadInt() {
  if (!CanRead(4)) return 0;
  uint32_t value = LoadBigEndian32(data_ + cursor_);
  cursor_ += 4;
  return value;
}

float PacketBuffer::ReadFloat() {
  uint32_t pattern = ReadInt();
  float value;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

std::string PacketBuffer::ReadString() {
  if (!CanRead(1)) return "";
  uint32_t count = ReadInt();
  if (!CanRead(count)) {
    // The announced length runs past the buffer: the text is unusable and nothing after it can be
    // located, so the reader gets "" and the buffer counts as read to its end.
    SkipToEnd();
    return "";
  }
  const char* text = reinterpret_cast<const char*>(data_ + cursor_);
  cursor_ += count;
  // An embedded NUL ends the text; the cursor has still moved past all count bytes.
  return std::string(text, strnlen(text, count));
}

void PacketBuffer::ReadBlob(BitStream& out) {
  uint8_t image[BitStream::kImageSize] = {};
  uint32_t count = ReadInt();
  if (count > BitStream::kImageSize || !CanRead(count)) {
    // A blob that runs past the payload (or would not fit a stream) is refused whole: the reader
    // gets an empty stream and the buffer counts as read to its end.
    SkipToEnd();
  } else {
    std::memcpy(image, data_ + cursor_, count);
    cursor_ += count;
  }
  out.Assign(image);
}

// Writers drop a field that would not fit whole and mark the buffer as overflowed; every later
// write is dropped too, so the payload that goes out is always a clean prefix of what the message
// kind meant to write (its missing fields read as zeros), never a field cut in half.

bool PacketBuffer::HasRoom(uint64_t count) const {
  return cursor_ + count <= kCapacity && size_ + count <= kCapacity;
}

bool PacketBuffer::BeginWrite(uint64_t count) {
  if (overflowed_ || !HasRoom(count)) {
    overflowed_ = true;
    return false;
  }
  return true;
}

void PacketBuffer::Put(const uint8_t* bytes, uint32_t count) {
  std::memcpy(data_ + cursor_, bytes, count);
  cursor_ += count;
  size_ += count;
  valid_ = true;
}

void PacketBuffer::WriteByte(uint8_t value) {
  if (BeginWrite(1)) Put(&value, 1);
}

void PacketBuffer::WriteInt(uint32_t value) {
  if (!BeginWrite(4)) return;
  uint8_t bytes[4];
  StoreBigEndian32(bytes, value);
  Put(bytes, 4);
}

void PacketBuffer::WriteFloat(float value) {
  uint32_t pattern;
  std::memcpy(&pattern, &value, sizeof pattern);
  WriteInt(pattern);
}

void PacketBuffer::WriteString(const std::string& text) {
  if (!BeginWrite(4 + uint64_t(text.size()))) return;
  WriteInt(static_cast<uint32_t>(text.size()));
  Put(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

void PacketBuffer::WriteBlob(const BitStream& stream) {
  uint32_t count = stream.GetByteCount();
  if (!BeginWrite(4 + uint64_t(count))) return;
  WriteInt(count);
  Put(stream.GetData(), count);
}

bool PacketBuffer::Compare(const PacketBuffer& other) const {
  return size_ != other.size_ || std::memcmp(data_, other.data_, size_) != 0;
}

}  // namespace tessel
