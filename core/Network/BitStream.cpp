#include "core/Network/BitStream.h"

#include <algorithm>
#include <cstring>

namespace tessel {
namespace {

void StoreLittleEndian32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LoadLittleEndian32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint32_t LowBits(uint32_t n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u; }

}  // namespace

BitStream::BitStream() { Reset(); }

void BitStream::Reset() {
  std::memset(image_, 0, sizeof image_);
  cursor_ = kHeaderBits;
  end_ = kHeaderBits;
  byteCount_ = 0;
  exhausted_ = false;
}

void BitStream::Assign(const uint8_t* image) {
  std::memcpy(image_, image, sizeof image_);
  // The header words come from the peer. They are kept within the image, so that a stream that is
  // forwarded (WriteBlob copies byteCount bytes) or appended to can never reach past it.
  byteCount_ = std::min(LoadLittleEndian32(image_), kImageSize);
  end_ = std::min(LoadLittleEndian32(image_ + 4), kCapacityBits);
  cursor_ = kHeaderBits;
  exhausted_ = false;
}

void BitStream::WriteBits(uint32_t value, uint32_t n) {
  if (n < 1 || n > 32 || cursor_ + n > kCapacityBits) return;
  value &= LowBits(n);
  uint32_t position = cursor_;
  uint32_t remaining = n;
  while (remaining > 0) {
    uint32_t bitInByte = position & 7;
    uint32_t take = std::min(remaining, 8 - bitInByte);
    image_[position >> 3] |= static_cast<uint8_t>((value & LowBits(take)) << bitInByte);
    value >>= take;
    position += take;
    remaining -= take;
  }
  cursor_ += n;
  end_ += n;
  WriteHeader();
}

void BitStream::WriteHeader() {
  // The end never passes the capacity in practice; the bound keeps the count within the image even
  // after an Assign of a header that claimed less than the data behind the cursor.
  end_ = std::min(end_, kCapacityBits);
  byteCount_ = (end_ + 7) / 8;
  StoreLittleEndian32(image_, byteCount_);
  StoreLittleEndian32(image_ + 4, end_);
}

uint32_t BitStream::CodeWidth(int32_t value) {
  if (value == 0 || value == -1) return 1;
  // Widened so that the magnitude of the most negative value does not overflow.
  int64_t v = value;
  uint64_t magnitude = v > 0 ? uint64_t(v) : uint64_t(-v - 1);
  uint32_t significant = 0;
  while (magnitude != 0) {
    ++significant;
    magnitude >>= 1;
  }
  return significant + 1;
}

void BitStream::WriteInt(int32_t value) {
  uint32_t width = CodeWidth(value);
  if (cursor_ + kLengthBits + width > kCapacityBits) return;
  WriteBits(width, kLengthBits);
  WriteBits(static_cast<uint32_t>(value) & LowBits(width), width);
}

void BitStream::WriteFloat(float value) {
  if (value == 0.0f) {
    WriteInt(0);
    return;
  }
  int32_t pattern;
  std::memcpy(&pattern, &value, sizeof pattern);
  WriteInt(pattern);
}

uint32_t BitStream::PeekBits(uint32_t position, uint32_t n) const {
  uint32_t value = 0;
  uint32_t done = 0;
  while (done < n) {
    uint32_t bitInByte = position & 7;
    uint32_t take = std::min(n - done, 8 - bitInByte);
    uint32_t bits = (uint32_t(image_[position >> 3]) >> bitInByte) & LowBits(take);
    value |= bits << done;
    position += take;
    done += take;
  }
  return value;
}

int32_t BitStream::Exhaust() {
  exhausted_ = true;
  cursor_ = kCapacityBits;
  return 0;
}

int32_t BitStream::ReadInt() {
  if (cursor_ + kLengthBits > kCapacityBits) {
    // Fewer than 6 bits left: 0, and the cursor stays where it is.
    exhausted_ = true;
    return 0;
  }
  uint32_t width = PeekBits(cursor_, kLengthBits);
  // A width of 0 or above 32 cannot come from a writer, and value bits beyond the image cannot be
  // read: both end the stream, so that the records after them read as zeros.
  if (width == 0 || width > 32 || cursor_ + kLengthBits + width > kCapacityBits) return Exhaust();
  cursor_ += kLengthBits;
  uint32_t raw = PeekBits(cursor_, width);
  cursor_ += width;
  if (width == 1) return raw ? -1 : 0;
  if (width < 32 && (raw >> (width - 1)) & 1u) raw |= ~LowBits(width);
  return static_cast<int32_t>(raw);
}

float BitStream::ReadFloat() {
  int32_t pattern = ReadInt();
  float value;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

}  // namespace tessel
