// The bit stream moves whole 64-bit words; these tests hold it, after every single write and read,
// against a model that moves one bit at a time exactly as the stream's format is defined: the whole
// image, the header, cursor, end and byte count, through random fields, full streams, streams
// written after an Assign of foreign bytes, and reads of broken data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <random>

#include "core/Network/BitStream.h"

using tessel::BitStream;

namespace {

class BitByBitStream {
 public:
  void Assign(const uint8_t* image) {
    std::memcpy(image_.data(), image, image_.size());
    byteCount_ = std::min<uint32_t>(Header(0), BitStream::kImageSize);
    end_ = std::min<uint32_t>(Header(4), BitStream::kCapacityBits);
    cursor_ = 64;
    exhausted_ = false;
  }

  void WriteBits(uint32_t value, uint32_t n) {
    if (n < 1 || n > 32 || cursor_ + n > BitStream::kCapacityBits) return;
    for (uint32_t j = 0; j < n; ++j) {
      if ((value >> j) & 1u) image_[(cursor_ + j) / 8] |= uint8_t(1u << ((cursor_ + j) % 8));
    }
    cursor_ += n;
    end_ = std::min(end_ + n, BitStream::kCapacityBits);
    byteCount_ = (end_ + 7) / 8;
    for (int i = 0; i < 4; ++i) {
      image_[i] = uint8_t(byteCount_ >> (8 * i));
      image_[4 + i] = uint8_t(end_ >> (8 * i));
    }
  }

  void WriteInt(int32_t v) {
    uint32_t n = 1;
    if (v > 0 || v < -1) {
      while (n < 32 && !(v > 0 ? int64_t(v) < (int64_t(1) << (n - 1)) : -int64_t(v) <= (int64_t(1) << (n - 1)))) ++n;
    }
    if (cursor_ + 6 + n > BitStream::kCapacityBits) return;
    WriteBits(n, 6);
    WriteBits(n == 32 ? uint32_t(v) : uint32_t(v) & ((1u << n) - 1), n);
  }

  void WriteFloat(float f) {
    int32_t pattern = 0;
    if (f != 0.0f) std::memcpy(&pattern, &f, sizeof pattern);
    WriteInt(pattern);
  }

  int32_t ReadInt() {
    if (cursor_ + 6 > BitStream::kCapacityBits) {
      exhausted_ = true;
      return 0;
    }
    const uint32_t n = Bits(cursor_, 6);
    if (n == 0 || n > 32 || cursor_ + 6 + n > BitStream::kCapacityBits) {
      exhausted_ = true;
      cursor_ = BitStream::kCapacityBits;
      return 0;
    }
    const uint32_t raw = Bits(cursor_ + 6, n);
    cursor_ += 6 + n;
    if (n == 1) return raw ? -1 : 0;
    return (raw >> (n - 1)) & 1u ? int32_t(int64_t(raw) - (int64_t(1) << n)) : int32_t(raw);
  }

  const uint8_t* Data() const { return image_.data(); }
  uint32_t Cursor() const { return cursor_; }
  uint32_t End() const { return end_; }
  uint32_t ByteCount() const { return byteCount_; }
  bool Exhausted() const { return exhausted_; }

 private:
  uint32_t Header(int at) const {
    return uint32_t(image_[at]) | uint32_t(image_[at + 1]) << 8 | uint32_t(image_[at + 2]) << 16 |
           uint32_t(image_[at + 3]) << 24;
  }
  uint32_t Bits(uint32_t position, uint32_t n) const {
    uint32_t value = 0;
    for (uint32_t j = 0; j < n; ++j) value |= uint32_t((image_[(position + j) / 8] >> ((position + j) % 8)) & 1) << j;
    return value;
  }

  std::array<uint8_t, BitStream::kImageSize> image_{};
  uint32_t cursor_ = 64;
  uint32_t end_ = 64;
  uint32_t byteCount_ = 0;
  bool exhausted_ = false;
};

::testing::AssertionResult Same(const BitStream& stream, const BitByBitStream& model) {
  if (std::memcmp(stream.GetData(), model.Data(), BitStream::kImageSize) != 0) {
    for (uint32_t i = 0; i < BitStream::kImageSize; ++i) {
      if (stream.GetData()[i] != model.Data()[i])
        return ::testing::AssertionFailure() << "image byte " << i << " is " << int(stream.GetData()[i])
                                             << ", expected " << int(model.Data()[i]);
    }
  }
  if (stream.GetCursor() != model.Cursor() || stream.GetEnd() != model.End() ||
      stream.GetByteCount() != model.ByteCount() || stream.IsExhausted() != model.Exhausted())
    return ::testing::AssertionFailure() << "cursor " << stream.GetCursor() << "/" << model.Cursor() << ", end "
                                         << stream.GetEnd() << "/" << model.End() << ", byte count "
                                         << stream.GetByteCount() << "/" << model.ByteCount();
  return ::testing::AssertionSuccess();
}

// Values of every width, the extremes, and floats with their special patterns.
int32_t AnyInt(std::mt19937& random) {
  const uint32_t width = random() % 33;
  const int32_t extremes[] = {0, -1, 1, -2, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  if (width == 0) return extremes[random() % 6];
  const uint32_t magnitude = width == 32 ? random() : random() & ((1u << width) - 1);
  return random() % 2 ? int32_t(magnitude) : -int32_t(magnitude);
}

float AnyFloat(std::mt19937& random) {
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()};
  if (random() % 3 == 0) return specials[random() % 7];
  const uint32_t pattern = random();
  float f;
  std::memcpy(&f, &pattern, sizeof f);
  return f;
}

// Writes random fields until the stream is full, comparing after each one.
void WriteUntilFull(BitStream& stream, BitByBitStream& model, std::mt19937& random) {
  for (int field = 0; field < 3000; ++field) {
    switch (random() % 3) {
      case 0: {
        const uint32_t n = 1 + random() % 32;
        const uint32_t value = n == 32 ? uint32_t(random()) : uint32_t(random()) & ((1u << n) - 1);
        stream.WriteBits(value, n);
        model.WriteBits(value, n);
        break;
      }
      case 1: {
        const int32_t value = AnyInt(random);
        stream.WriteInt(value);
        model.WriteInt(value);
        break;
      }
      default: {
        const float value = AnyFloat(random);
        stream.WriteFloat(value);
        model.WriteFloat(value);
        break;
      }
    }
    ASSERT_TRUE(Same(stream, model)) << "after field " << field;
  }
}

TEST(BitStreamModelTest, EveryWriteLeavesTheImageTheFormatDefines) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    BitStream stream;
    BitByBitStream model;
    WriteUntilFull(stream, model, random);
    // The full stream reads back as the model reads it.
    BitStream reader;
    BitByBitStream modelReader;
    reader.Assign(stream.GetData());
    modelReader.Assign(model.Data());
    for (int field = 0; field < 3000 && !modelReader.Exhausted(); ++field) {
      ASSERT_EQ(reader.ReadInt(), modelReader.ReadInt()) << "seed " << seed << " field " << field;
      ASSERT_TRUE(Same(reader, modelReader));
    }
    // Reset starts again from a zeroed image, and a copy is the same stream.
    stream.Reset();
    model = BitByBitStream();
    ASSERT_TRUE(Same(stream, model));
    WriteUntilFull(stream, model, random);
    BitStream copy = stream;
    ASSERT_TRUE(Same(copy, model));
  }
}

TEST(BitStreamModelTest, WritesAfterAnAssignOfForeignBytesOrIntoThem) {
  // Writing into an assigned stream ORs into the bytes already there, from bit 64 on, and carries
  // on from the end its header claimed.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    uint8_t foreign[BitStream::kImageSize];
    for (uint8_t& b : foreign) b = uint8_t(random() % 4 == 0 ? random() : 0);
    const uint32_t claims[] = {0, 10, 64, 700, BitStream::kCapacityBits, 0xFFFFFFFFu};
    const uint32_t end = claims[seed % 6];
    const uint32_t count = random() % 2 ? (end + 7) / 8 : uint32_t(random());
    std::memcpy(foreign, &count, 4);
    std::memcpy(foreign + 4, &end, 4);
    BitStream stream;
    BitByBitStream model;
    stream.Assign(foreign);
    model.Assign(foreign);
    ASSERT_TRUE(Same(stream, model));
    WriteUntilFull(stream, model, random);
  }
}

TEST(BitStreamModelTest, ReadsOfRandomBytesMatchTheModel) {
  // Random images hold every kind of broken length; both sides must agree on each value, on the
  // cursor and on when the stream is exhausted.
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    uint8_t image[BitStream::kImageSize];
    for (uint8_t& b : image) b = uint8_t(random());
    BitStream reader;
    BitByBitStream model;
    reader.Assign(image);
    model.Assign(image);
    // Start some reads close to the end, where the value bits may run past the image.
    const uint32_t skip = seed % 4 == 0 ? BitStream::kCapacityBits - 64 - random() % 60 : 0;
    for (uint32_t done = 0; done < skip && !model.Exhausted();) {
      const int32_t value = model.ReadInt();
      ASSERT_EQ(reader.ReadInt(), value);
      done = model.Cursor() - 64;
    }
    for (int field = 0; field < 600; ++field) {
      ASSERT_EQ(reader.ReadInt(), model.ReadInt()) << "seed " << seed << " field " << field;
      ASSERT_TRUE(Same(reader, model)) << "seed " << seed << " field " << field;
    }
  }
}

}  // namespace
