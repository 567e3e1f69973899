/*
 * Checks the bit-packed stream against exact bytes, bit costs and edge conditions. A test writes
 * into one stream, hands its raw image to a second through Assign, and reads the values back in
 * the order they were written. The image opens with eight header bytes holding the byte count and
 * the end bit, so cursors and ends count from bit 64. An integer is a 6-bit width followed by that
 * many value bits, which is the basis of the costs expected here. Several cases pad a stream with
 * AdvanceTo to place the next operation right at the capacity.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ByteHelpers.h"
#include "core/Network/BitStream.h"

using nettest::ToHex;
using tessel::BitStream;

namespace {

std::string Image(const BitStream& stream) { return ToHex(stream.GetData(), stream.GetByteCount()); }

// Writes zero bits up to the cursor. A write the stream drops (one past its capacity) fails the test at once
// instead of looping for ever.
void AdvanceTo(BitStream& stream, uint32_t cursor) {
  while (stream.GetCursor() < cursor) {
    const uint32_t before = stream.GetCursor();
    // The last step is cut to the distance left, so the cursor lands exactly on the target;
    // callers rely on this to leave a chosen number of bits free.
    stream.WriteBits(0, std::min<uint32_t>(32, cursor - before));
    // An unchanged cursor is the sign of a dropped write. ADD_FAILURE does not leave the function,
    // so the return is what ends the loop.
    if (stream.GetCursor() == before) {
      ADD_FAILURE() << "the stream dropped a write at bit " << before << " on the way to bit " << cursor;
      return;
    }
  }
}

}  // namespace

TEST(BitStreamTest, TheAdvanceHelperFailsOnADroppedWriteInsteadOfHanging) {
  // The macro turns the one expected failure into a pass and fails if none is raised or its text
  // lacks the given words, so it must match the message in AdvanceTo.
  EXPECT_NONFATAL_FAILURE(
      {
        BitStream stream;
        AdvanceTo(stream, BitStream::kCapacityBits + 8);
      },
      "dropped a write");
}

TEST(BitStreamTest, NewStream) {
  BitStream stream;
  EXPECT_EQ(stream.GetCursor(), 64u);
  EXPECT_EQ(stream.GetEnd(), 64u);
  // The count stays 0, and the header bytes zero, until something is written, even though the end
  // already stands at 64.
  EXPECT_EQ(stream.GetByteCount(), 0u);
  EXPECT_EQ(ToHex(stream.GetData(), 8), "00 00 00 00 00 00 00 00");
}

struct ImageCase {
  int32_t value;
  const char* image;
};

// Worked through for 5: width 4 fills the low six bits of byte 8, then 0101 follows lowest bit
// first. Two of its bits land in byte 8, giving 0x44, and two in byte 9, giving 0x01. The end is
// 64 + 6 + 4 = 74 (0x4A), which takes 10 bytes (0x0A). Both header words are little-endian.
TEST(BitStreamTest, GoldenImages) {
  const ImageCase kCases[] = {
      {5, "0A 00 00 00 4A 00 00 00 44 01"},
      {-1, "09 00 00 00 47 00 00 00 41"},
      {0, "09 00 00 00 47 00 00 00 01"},
      {1, "09 00 00 00 48 00 00 00 42"},
      {-2, "09 00 00 00 48 00 00 00 82"},
  };
  for (const ImageCase& c : kCases) {
    BitStream stream;
    stream.WriteInt(c.value);
    EXPECT_EQ(Image(stream), c.image) << c.value;
  }
}

TEST(BitStreamTest, BitsAreLaidLeastSignificantFirstAcrossBytes) {
  BitStream stream;
  stream.WriteBits(0x5, 3);
  stream.WriteBits(0x1FF, 9);
  stream.WriteBits(0xABCDEF01, 32);
  // 3 + 9 + 32 bits end at bit 108 (0x6C), in the 14th byte. The fields join as 0x5 | 0x1FF << 3 |
  // 0xABCDEF01 << 12 = 0xABCDEF01FFD, stored low byte first.
  EXPECT_EQ(Image(stream), "0E 00 00 00 6C 00 00 00 FD 1F F0 DE BC 0A");
}

// The width is the shortest two's complement form including the sign bit: 127 fits in 8 bits but
// 128 needs 9, while -128 still fits in 8.
struct WidthCase {
  int32_t value;
  uint32_t width;
};

TEST(BitStreamTest, IntegerWidths) {
  const WidthCase kCases[] = {
      {0, 1},   {-1, 1},  {1, 2},    {2, 3},   {3, 3},       {-2, 2},          {-3, 3},
      {-4, 3},  {-5, 4},  {100, 8},  {-100, 8}, {1 << 30, 32}, {INT32_MAX, 32}, {INT32_MIN, 32},
      {127, 8}, {128, 9}, {-128, 8}, {-129, 9},
  };
  for (const WidthCase& c : kCases) {
    EXPECT_EQ(BitStream::CodeWidth(c.value), c.width) << c.value;
    BitStream stream;
    stream.WriteInt(c.value);
    EXPECT_EQ(stream.GetEnd() - 64, 6 + c.width) << c.value;
  }
}

TEST(BitStreamTest, IntegersRoundTrip) {
  std::vector<int32_t> values = {0, -1, 1, -2, 2, 5, -5, 100, -100, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  // Stops at 30 because 1 << 31 does not fit in an int; INT32_MIN is listed above instead.
  for (int shift = 0; shift < 31; ++shift) {
    values.push_back(1 << shift);
    values.push_back(-(1 << shift));
    values.push_back((1 << shift) - 1);
  }
  BitStream stream;
  for (int32_t v : values) stream.WriteInt(v);
  BitStream received;
  received.Assign(stream.GetData());
  // Widths vary, so one wrong read would misplace all that follow; ASSERT stops at the first.
  for (int32_t v : values) ASSERT_EQ(received.ReadInt(), v);
  EXPECT_FALSE(received.IsExhausted());
}

TEST(BitStreamTest, FloatsRoundTripBitForBitExceptNegativeZero) {
  const float kValues[] = {1.0f, -1.0f, 0.5f, 1e-45f, -3.4e38f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  BitStream stream;
  for (float v : kValues) stream.WriteFloat(v);
  stream.WriteFloat(-0.0f);
  BitStream received;
  received.Assign(stream.GetData());
  for (float v : kValues) {
    float back = received.ReadFloat();
    // Compared as bytes because a NaN is unequal even to itself.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
  }
  float zero = received.ReadFloat();
  EXPECT_EQ(zero, 0.0f);
  // The comparison with 0.0f also holds for -0.0f, so only the sign bit shows that the sign was
  // lost.
  EXPECT_FALSE(std::signbit(zero));
}

TEST(BitStreamTest, FloatCosts) {
  // A float costs as much as its bit pattern taken as an integer: 1.0f is 0x3F800000, which needs
  // 31 bits plus the 6 of the width. Negative zero would need 38 bits by that rule, but is stored
  // as plain zero in 7.
  const std::pair<float, uint32_t> kCosts[] = {{0.0f, 7}, {-0.0f, 7}, {1.0f, 37}, {-1.0f, 38}};
  for (auto [value, cost] : kCosts) {
    BitStream stream;
    stream.WriteFloat(value);
    EXPECT_EQ(stream.GetEnd() - 64, cost) << value;
  }
}

TEST(BitStreamTest, WritesAtTheCapacityFitExactlyOrAreDropped) {
  for (uint32_t n : {1u, 7u, 32u}) {
    BitStream fits;
    AdvanceTo(fits, BitStream::kCapacityBits - n);
    // Sets the first and last bit of the field, so the write reaches the final bit of the capacity
    // with a one.
    fits.WriteBits((1u << (n - 1)) | 1u, n);
    EXPECT_EQ(fits.GetEnd(), BitStream::kCapacityBits) << n;
    EXPECT_EQ(fits.GetByteCount(), BitStream::kImageSize) << n;

    BitStream dropped;
    // Leaves one bit too few, n - 1, so the write must change neither the end, the count nor the
    // last byte.
    AdvanceTo(dropped, BitStream::kCapacityBits - n + 1);
    uint32_t end = dropped.GetEnd();
    uint32_t count = dropped.GetByteCount();
    dropped.WriteBits(1, n);
    EXPECT_EQ(dropped.GetEnd(), end) << n;
    EXPECT_EQ(dropped.GetByteCount(), count) << n;
    EXPECT_EQ(dropped.GetData()[BitStream::kImageSize - 1], 0) << n;
  }
}

TEST(BitStreamTest, WriteIntIsDroppedWholeWhenLengthAndValueDoNotBothFit) {
  BitStream stream;
  AdvanceTo(stream, BitStream::kCapacityBits - 10);
  // Ten bits remain and 14 are needed. The width alone would fit, but written without its value it
  // would mislead a reader, so the end must not move. The smaller integer after it still fits, so
  // a dropped write does not block later ones.
  stream.WriteInt(100);  // 6 + 8 bits
  EXPECT_EQ(stream.GetEnd(), BitStream::kCapacityBits - 10);
  stream.WriteInt(1);  // 6 + 2 bits
  EXPECT_EQ(stream.GetEnd(), BitStream::kCapacityBits - 2);
}

TEST(BitStreamTest, AssignRestartsReadingAtBit64) {
  BitStream stream;
  stream.WriteInt(11);
  stream.WriteInt(22);
  BitStream reader;
  reader.Assign(stream.GetData());
  EXPECT_EQ(reader.ReadInt(), 11);
  reader.Assign(stream.GetData());
  EXPECT_EQ(reader.GetCursor(), 64u);
  EXPECT_EQ(reader.ReadInt(), 11);
  EXPECT_EQ(reader.ReadInt(), 22);
  EXPECT_EQ(reader.GetByteCount(), stream.GetByteCount());
  EXPECT_EQ(reader.GetEnd(), stream.GetEnd());
}

TEST(BitStreamTest, ResetClearsTheImage) {
  BitStream stream;
  stream.WriteInt(12345);
  stream.Reset();
  EXPECT_EQ(stream.GetByteCount(), 0u);
  EXPECT_EQ(stream.GetCursor(), 64u);
  // Zero is written because its value bit is 0: bits left over from 12345 would show up in the
  // image.
  stream.WriteInt(0);
  EXPECT_EQ(Image(stream), "09 00 00 00 47 00 00 00 01");
}

struct MalformedCase {
  const char* name;
  uint8_t widthBits;
};

// Widths no writer produces end the stream: the read returns 0 and so does every later one.
TEST(BitStreamTest, MalformedWidthsExhaustTheStream) {
  const MalformedCase kCases[] = {{"width 0", 0}, {"width 33", 33}, {"width 63", 63}};
  for (const MalformedCase& c : kCases) {
    uint8_t image[BitStream::kImageSize] = {};
    // The low six bits of byte 8 are the width field, which can hold up to 63 although 32 is the
    // widest valid value. The 0xFF after it supplies set bits that a reader taking the width at
    // face value could return.
    image[8] = c.widthBits;
    image[9] = 0xFF;
    BitStream stream;
    stream.Assign(image);
    EXPECT_EQ(stream.ReadInt(), 0) << c.name;
    EXPECT_TRUE(stream.IsExhausted()) << c.name;
    EXPECT_EQ(stream.ReadInt(), 0) << c.name;
  }
}

TEST(BitStreamTest, ValueBitsPastTheImageExhaustTheStream) {
  BitStream stream;
  for (int i = 0; i < 290; ++i) stream.WriteInt(INT32_MIN);
  // INT32_MIN takes the full 6 + 32 bits, so 290 of them bring the cursor to bit 11084, near the
  // capacity.
  ASSERT_EQ(stream.GetCursor(), 64u + 290 * 38);
  stream.WriteBits(32, 6);  // a width whose value bits cannot fit
  BitStream reader;
  reader.Assign(stream.GetData());
  for (int i = 0; i < 290; ++i) ASSERT_EQ(reader.ReadInt(), INT32_MIN);
  EXPECT_EQ(reader.ReadInt(), 0);
  EXPECT_TRUE(reader.IsExhausted());
}

TEST(BitStreamTest, ReadingPastTheEndGivesZeros) {
  BitStream stream;
  stream.WriteInt(3);
  BitStream reader;
  reader.Assign(stream.GetData());
  EXPECT_EQ(reader.ReadInt(), 3);
  EXPECT_EQ(reader.ReadInt(), 0);
  EXPECT_EQ(reader.ReadFloat(), 0.0f);
}

TEST(BitStreamTest, FewerThanSixBitsLeftReturnsZeroAndKeepsTheCursor) {
  BitStream stream;
  // Five bits cannot hold a width field, so the read must stop before consuming anything.
  AdvanceTo(stream, BitStream::kCapacityBits - 5);
  uint32_t cursor = stream.GetCursor();
  EXPECT_EQ(stream.ReadInt(), 0);
  EXPECT_EQ(stream.GetCursor(), cursor);
}

TEST(BitStreamTest, AssignKeepsAHostileHeaderWithinTheImage) {
  uint8_t image[BitStream::kImageSize] = {};
  // Both header words become 0xFFFFFFFF, far beyond the image, and Assign has to bring the count
  // and the end back within it.
  std::memset(image, 0xFF, 8);
  BitStream stream;
  stream.Assign(image);
  EXPECT_LE(stream.GetByteCount(), BitStream::kImageSize);
  EXPECT_LE(stream.GetEnd(), BitStream::kCapacityBits);
}
