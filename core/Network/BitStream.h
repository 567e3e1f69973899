// A fixed-size stream that packs integers and floats into as few bits as their values need. Its
// 8-byte little-endian header (byte count, end bit) travels with it, so an image copied into a
// payload is restored unchanged on the other side. Bits are moved a 64-bit word at a time: an
// integer code (length and value, at most 38 bits) goes into the two aligned words it may span,
// and is read from one 8-byte window; the image is up to date after every write. Writing and
// reading are defined here, inline, because the snapshot builder and reader call them for every
// field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tessel {

class BitStream {
 public:
  static constexpr uint32_t kImageSize = 1389;
  static constexpr uint32_t kCapacityBits = kImageSize * 8;  // 11,112
  static constexpr uint32_t kHeaderBits = 64;                // bit data starts at image byte 8
  static constexpr uint32_t kLengthBits = 6;                 // every integer code starts with its width

  BitStream();

  void Reset();
  const uint8_t* GetData() const { return reinterpret_cast<const uint8_t*>(words_); }
  // The header's byte count (held within the image: an assigned header may claim more).
  uint32_t GetByteCount() const { return std::min(static_cast<uint32_t>(Word(0)), kImageSize); }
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
  // ORs the n low bits (at most 38, nothing set above them) in at the cursor and advances it.
  void Put(uint64_t bits, uint32_t n);
  void WriteHeader();
  int32_t Exhaust();
  // The image's 64-bit little-endian word i.
  uint64_t Word(uint32_t i) const;
  void SetWord(uint32_t i, uint64_t value);
  static uint64_t LowBits(uint32_t n) { return (uint64_t(1) << n) - 1; }  // n <= 63

  // The image as little-endian 64-bit words and, past it, zero bytes up to the end of the word
  // after the one that holds the last bit: writes touch two whole words, reads one 8-byte window.
  // The bytes past the image are never written with a set bit, never copied in or out and never
  // part of the image.
  static constexpr uint32_t kStorageWords = (kCapacityBits + 63) / 64 + 1;
  uint64_t words_[kStorageWords];
  uint32_t cursor_;
  uint32_t end_;
  bool exhausted_;
};

// Little-endian words whatever the host's order.
inline uint64_t BitStream::Word(uint32_t i) const {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return __builtin_bswap64(words_[i]);
#else
  return words_[i];
#endif
}

inline void BitStream::SetWord(uint32_t i, uint64_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  words_[i] = __builtin_bswap64(value);
#else
  words_[i] = value;
#endif
}

inline void BitStream::WriteHeader() {
  // The end never passes the capacity in practice; the bound keeps the count within the image even
  // after an Assign of a header that claimed less than the data behind the cursor.
  end_ = std::min(end_, kCapacityBits);
  SetWord(0, uint64_t((end_ + 7) / 8) | uint64_t(end_) << 32);
}

inline void BitStream::Put(uint64_t bits, uint32_t n) {
  // The bits go into the aligned word of the cursor and, where they reach past it, into the next.
  // Whole aligned words keep every load one of a word the previous write stored whole (or did not
  // store at all), which the processor forwards without waiting.
  const uint32_t index = cursor_ >> 6;
  const uint32_t shift = cursor_ & 63;
  SetWord(index, Word(index) | bits << shift);
  if (shift + n > 64) SetWord(index + 1, Word(index + 1) | bits >> (64 - shift));
  cursor_ += n;
  end_ += n;
  WriteHeader();
}

inline void BitStream::WriteBits(uint32_t value, uint32_t n) {
  if (n < 1 || n > 32 || cursor_ + n > kCapacityBits) return;
  Put(value & LowBits(n), n);
}

inline uint32_t BitStream::CodeWidth(int32_t value) {
  // The bits a value needs beside its sign: those of v for v >= 0, those of -v - 1 (its complement)
  // below; the most negative value folds to the largest without overflow.
  const uint32_t folded = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  if (folded == 0) return 1;  // 0 and -1
  return 33 - static_cast<uint32_t>(__builtin_clz(folded));
}

inline void BitStream::WriteInt(int32_t value) {
  const uint32_t width = CodeWidth(value);
  if (cursor_ + kLengthBits + width > kCapacityBits) return;
  // The length and the value are laid down together: the same bits as two writes.
  Put(width | (uint64_t(static_cast<uint32_t>(value)) & LowBits(width)) << kLengthBits, kLengthBits + width);
}

inline void BitStream::WriteFloat(float value) {
  // Zero (-0.0 too) is the integer code of 0; any other value is that of its bit pattern.
  int32_t pattern = 0;
  if (value != 0.0f) std::memcpy(&pattern, &value, sizeof pattern);
  WriteInt(pattern);
}

inline int32_t BitStream::ReadInt() {
  if (cursor_ + kLengthBits > kCapacityBits) {
    // Fewer than 6 bits left: 0, and the cursor stays where it is.
    exhausted_ = true;
    return 0;
  }
  // At least 57 bits from the cursor on: room for the length and the widest value.
  uint64_t window = 0;
  std::memcpy(&window, GetData() + (cursor_ >> 3), sizeof window);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  window = __builtin_bswap64(window);
#endif
  const uint64_t bits = window >> (cursor_ & 7);
  const uint32_t width = static_cast<uint32_t>(bits & LowBits(kLengthBits));
  // A width of 0 or above 32 cannot come from a writer, and value bits beyond the image cannot be
  // read: both end the stream, so that the records after them read as zeros.
  if (width == 0 || width > 32 || cursor_ + kLengthBits + width > kCapacityBits) return Exhaust();
  cursor_ += kLengthBits + width;
  // Sign-extended from bit width - 1 (a one-bit code is 0 or -1).
  const uint64_t raw = (bits >> kLengthBits) & LowBits(width);
  return static_cast<int32_t>(static_cast<int64_t>(raw << (64 - width)) >> (64 - width));
}

inline float BitStream::ReadFloat() {
  const int32_t pattern = ReadInt();
  float value;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

}  // namespace tessel
