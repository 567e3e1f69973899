// A fixed-size stream that packs integers and floats into as few bits as their values need. Its
// 8-byte little-endian header (byte count, end bit) travels with it, so an image copied into a
// payload is restored unchanged on the other side.
#pragma once

#include <cstdint>

namespace tessel {

class BitStream {
 public:
  static constexpr uint32_t kImageSize = 1389;
  static constexpr uint32_t kCapacityBits = kImageSize * 8;  // 11,112
  static constexpr uint32_t kHeaderBits = 64;                // bit data starts at image byte 8
  static constexpr uint32_t kLengthBits = 6;                 // every integer code starts with its width

  BitStream();

  void Reset();
  const uint8_t* GetData() const { return image_; }
  uint32_t GetByteCount() const { return byteCount_; }
  uint32_t GetEnd() const { return end_; }
  uint32_t GetCursor() const { return cursor_; }
  // True once a read met malformed or missing data; every later read returns 0. Record readers
  // check it to stop instead of trusting counts from a broken stream.
  bool IsExhausted() const { return exhausted_; }

  // Takes a received image (kImageSize bytes) and makes it readable from bit 64.
  void Assign(const uint8_t* image);

  // Appends the n low bits of value (1 <= n <= 32); a write that does not fit is dropped whole.
  void WriteBits(uint32_t value, uint32_t n);
  void WriteInt(int32_t value);
  void WriteFloat(float value);

  int32_t ReadInt();
  float ReadFloat();

  // The width WriteInt gives a value: 1 for 0 and -1, else the two's-complement bits it needs.
  static uint32_t CodeWidth(int32_t value);

 private:
  uint32_t PeekBits(uint32_t position, uint32_t n) const;
  void WriteHeader();
  int32_t Exhaust();

  uint8_t image_[kImageSize];
  uint32_t cursor_;
  uint32_t end_;
  uint32_t byteCount_;
  bool exhausted_;
};

}  // namespace tessel
