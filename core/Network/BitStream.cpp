#include "core/Network/BitStream.h"

namespace tessel {
namespace {

uint32_t LoadLittleEndian32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

BitStream::BitStream() { Reset(); }

void BitStream::Reset() {
  std::memset(words_, 0, sizeof words_);
  cursor_ = kHeaderBits;
  end_ = kHeaderBits;
  exhausted_ = false;
}

void BitStream::Assign(const uint8_t* image) {
  std::memcpy(words_, image, kImageSize);
  // The header words come from the peer. Both are read within the image (GetByteCount bounds the
  // count), so that a stream that is forwarded (WriteBlob copies byteCount bytes) or appended to
  // can never reach past it.
  end_ = std::min(LoadLittleEndian32(image + 4), kCapacityBits);
  cursor_ = kHeaderBits;
  exhausted_ = false;
}

int32_t BitStream::Exhaust() {
  exhausted_ = true;
  cursor_ = kCapacityBits;
  return 0;
}

}  // namespace tessel
