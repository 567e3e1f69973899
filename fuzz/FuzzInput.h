// Reads a fuzzer's input as a stream of choices; past its end every choice is zero.
#pragma once

#include <cstddef>
#include <cstdint>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(Byte()) << (8 * i);
    return value;
  }
  bool Empty() const { return offset_ >= size_; }
  const uint8_t* Rest() const { return data_ + offset_; }
  size_t RestSize() const { return offset_ < size_ ? size_ - offset_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};
