/*
 * Checks the buffer that carries message fields as bytes: the layout each writer produces, what
 * readers return, and what happens at the limits. Readers and writers share one cursor, so a
 * buffer that has been written must be rewound before it is read, while one filled through SetData
 * is read from the start. Bytes beyond the size are zero, which lets reads past the written part
 * give zeros instead of failing. Refused input leaves the buffer marked invalid, and a field that
 * does not fit marks it overflowed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ByteHelpers.h"
#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"

using nettest::Bytes;
using nettest::Hex;
using nettest::ToHex;
using tessel::BitStream;
using tessel::PacketBuffer;

namespace {

std::string Image(const PacketBuffer& buffer) { return ToHex(buffer.GetData(), buffer.GetSize()); }

PacketBuffer FromBytes(const Bytes& bytes) {
  PacketBuffer buffer;
  // The count is signed because SetData has to recognise negative values. An empty vector is
  // refused, so its buffer stays empty and invalid.
  buffer.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
  return buffer;
}

}  // namespace

TEST(PacketBufferTest, NewBufferIsEmptyAndInvalid) {
  PacketBuffer buffer;
  EXPECT_EQ(buffer.GetSize(), 0u);
  EXPECT_EQ(buffer.GetCursor(), 0u);
  EXPECT_FALSE(buffer.IsValid());
  // Goes through the whole capacity and not just the size, since reads past the size rely on those
  // zeros.
  for (uint32_t i = 0; i < PacketBuffer::kCapacity; ++i) ASSERT_EQ(buffer.GetData()[i], 0);
}

// The writer is a plain function pointer, so the lambdas in the table must not capture anything.
struct FieldCase {
  const char* name;
  void (*write)(PacketBuffer&);
  const char* image;
};

// Integers and floats go out highest byte first: 1.5f has the pattern 0x3FC00000 and becomes 3F C0
// 00 00. A string is a 4-byte length and its characters, with no terminator, and no padding
// separates the fields.
const FieldCase kFieldCases[] = {
    {"byte", [](PacketBuffer& b) { b.WriteByte(0xAB); }, "AB"},
    {"int one", [](PacketBuffer& b) { b.WriteInt(1); }, "00 00 00 01"},
    {"int minus one", [](PacketBuffer& b) { b.WriteInt(static_cast<uint32_t>(-1)); }, "FF FF FF FF"},
    {"int order", [](PacketBuffer& b) { b.WriteInt(0x01020304); }, "01 02 03 04"},
    {"float 1.5", [](PacketBuffer& b) { b.WriteFloat(1.5f); }, "3F C0 00 00"},
    {"float -2", [](PacketBuffer& b) { b.WriteFloat(-2.0f); }, "C0 00 00 00"},
    {"string", [](PacketBuffer& b) { b.WriteString("ab"); }, "00 00 00 02 61 62"},
    {"empty string", [](PacketBuffer& b) { b.WriteString(""); }, "00 00 00 00"},
    {"blob of int 5",
     [](PacketBuffer& b) {
       BitStream s;
       s.WriteInt(5);
       // The blob's own length is big-endian (00 00 00 0A for 10 bytes), but the stream image
       // copied after it keeps its little-endian header.
       b.WriteBlob(s);
     },
     "00 00 00 0A 0A 00 00 00 4A 00 00 00 44 01"},
    {"fields in order",
     [](PacketBuffer& b) {
       b.WriteByte(3);
       b.WriteInt(7);
       b.WriteString("x");
     },
     "03 00 00 00 07 00 00 00 01 78"},
};

TEST(PacketBufferTest, WritersLayFieldsBigEndian) {
  for (const FieldCase& c : kFieldCases) {
    PacketBuffer buffer;
    c.write(buffer);
    // The expected text is parsed and printed again, so its spacing and letter case do not matter.
    EXPECT_EQ(Image(buffer), ToHex(Hex(c.image).data(), Hex(c.image).size())) << c.name;
    EXPECT_TRUE(buffer.IsValid()) << c.name;
    EXPECT_EQ(buffer.GetCursor(), buffer.GetSize()) << c.name;
  }
}

TEST(PacketBufferTest, ReadersReturnWhatWritersWrote) {
  PacketBuffer buffer;
  buffer.WriteByte(200);
  buffer.WriteInt(static_cast<uint32_t>(-123456));
  buffer.WriteFloat(-0.25f);
  buffer.WriteString("hello");
  BitStream stream;
  stream.WriteInt(-77);
  stream.WriteFloat(3.5f);
  buffer.WriteBlob(stream);

  // Writing left the cursor at the end; without this the reads would start after the last field.
  buffer.RewindCursor();
  EXPECT_EQ(buffer.ReadByte(), 200);
  EXPECT_EQ(static_cast<int32_t>(buffer.ReadInt()), -123456);
  EXPECT_EQ(buffer.ReadFloat(), -0.25f);
  EXPECT_EQ(buffer.ReadString(), "hello");
  BitStream back;
  buffer.ReadBlob(back);
  EXPECT_EQ(back.GetByteCount(), stream.GetByteCount());
  EXPECT_EQ(back.ReadInt(), -77);
  EXPECT_EQ(back.ReadFloat(), 3.5f);
  EXPECT_EQ(buffer.GetCursor(), buffer.GetSize());
}

TEST(PacketBufferTest, EmbeddedNulCutsTextButNotTheCursor) {
  PacketBuffer buffer = FromBytes(Hex("00 00 00 04 61 62 00 63 00 00 00 09"));
  EXPECT_EQ(buffer.ReadString(), "ab");
  // The text stops at the NUL but the cursor passes all four declared characters, 4 + 4 = 8, so
  // the integer after them is still read from the right place.
  EXPECT_EQ(buffer.GetCursor(), 8u);
  EXPECT_EQ(buffer.ReadInt(), 9u);
}

TEST(PacketBufferTest, ReadsAfterTheWrittenBytesGiveZeros) {
  PacketBuffer buffer = FromBytes(Hex("05"));
  EXPECT_EQ(buffer.ReadByte(), 5);
  EXPECT_EQ(buffer.ReadInt(), 0u);
  // The cursor moves on past the size, 1 + 4 = 5, because only the capacity stops it.
  EXPECT_EQ(buffer.GetCursor(), 5u);
  EXPECT_EQ(buffer.ReadString(), "");
  EXPECT_EQ(buffer.ReadFloat(), 0.0f);
}

TEST(PacketBufferTest, ReadersAtTheCapacityReturnZeroAndStay) {
  Bytes full(PacketBuffer::kCapacity, 0x11);
  for (uint32_t start : {PacketBuffer::kCapacity - 3, PacketBuffer::kCapacity - 1, PacketBuffer::kCapacity}) {
    PacketBuffer buffer = FromBytes(full);
    for (uint32_t i = 0; i < start; ++i) buffer.ReadByte();
    ASSERT_EQ(buffer.GetCursor(), start);
    // Every byte is 0x11, so a reader that used the one to three remaining bytes would return
    // something other than zero.
    EXPECT_EQ(buffer.ReadInt(), 0u) << start;
    EXPECT_EQ(buffer.ReadFloat(), 0.0f) << start;
    EXPECT_EQ(buffer.GetCursor(), start) << start;
  }
  PacketBuffer buffer = FromBytes(full);
  for (uint32_t i = 0; i < PacketBuffer::kCapacity; ++i) buffer.ReadByte();
  EXPECT_EQ(buffer.ReadByte(), 0);
  EXPECT_EQ(buffer.ReadString(), "");
  EXPECT_EQ(buffer.GetCursor(), PacketBuffer::kCapacity);
}

// With fewer than 4 bytes left, a string's or blob's length field itself cannot be read: the reader gets "" (or an
// empty stream) and the cursor stays where it was, whatever those last bytes hold.
TEST(PacketBufferTest, AnUnreadableLengthReadsEmptyAndLeavesTheCursor) {
  Bytes full(PacketBuffer::kCapacity, 0x7F);
  for (uint32_t left = 0; left < 4; ++left) {
    const uint32_t start = PacketBuffer::kCapacity - left;
    PacketBuffer text = FromBytes(full);
    for (uint32_t i = 0; i < start; ++i) text.ReadByte();
    EXPECT_EQ(text.ReadString(), "") << left << " bytes left";
    EXPECT_EQ(text.GetCursor(), start) << left << " bytes left";

    PacketBuffer blob = FromBytes(full);
    for (uint32_t i = 0; i < start; ++i) blob.ReadByte();
    BitStream out;
    // Gives the target content beforehand, so a count of 0 shows that ReadBlob emptied it and did
    // not just leave it alone.
    out.WriteInt(99);
    blob.ReadBlob(out);
    EXPECT_EQ(out.GetByteCount(), 0u) << left << " bytes left";
    EXPECT_EQ(blob.GetCursor(), start) << left << " bytes left";
  }
}

// A length that runs past the buffer gives "" (or an empty stream) and leaves nothing to read.
TEST(PacketBufferTest, LengthsRunningPastTheBufferAreRefused) {
  // With 32-bit arithmetic, FF FF FF FF plus the 4 bytes of the length field wraps round to 3, and
  // 80 00 00 00 is negative if taken as signed. 0x56A is 1386, which passes the end only once
  // those 4 bytes are added (1390); 0x56E is 1390 on its own.
  const char* kLengths[] = {"FF FF FF FF", "00 00 05 6A", "00 00 05 6E", "80 00 00 00"};
  for (const char* length : kLengths) {
    Bytes bytes = Hex(length);
    // Fills the rest with 0x41, so the zeros expected afterwards can only come from the cursor
    // having moved beyond these bytes.
    bytes.resize(20, 0x41);
    PacketBuffer text = FromBytes(bytes);
    EXPECT_EQ(text.ReadString(), "") << length;
    EXPECT_EQ(text.ReadInt(), 0u) << length;

    PacketBuffer blob = FromBytes(bytes);
    BitStream out;
    out.WriteInt(99);
    blob.ReadBlob(out);
    EXPECT_EQ(out.GetByteCount(), 0u) << length;
    EXPECT_EQ(out.ReadInt(), 0) << length;
    EXPECT_EQ(blob.ReadByte(), 0) << length;
  }
}

TEST(PacketBufferTest, StringWithinCapacityReadsZerosPastTheSize) {
  // Bytes between the size and the capacity are zero, so an over-long (but in-capacity) string
  // ends at the first of them.
  PacketBuffer buffer = FromBytes(Hex("00 00 00 10 61 62"));
  EXPECT_EQ(buffer.ReadString(), "ab");
  // The cursor follows the declared length, 4 + 16, although only six bytes were set.
  EXPECT_EQ(buffer.GetCursor(), 20u);
}

TEST(PacketBufferTest, SetDataAcceptsOnlyOneToCapacityBytes) {
  Bytes bytes(PacketBuffer::kCapacity + 1, 0x22);
  PacketBuffer buffer = FromBytes(Hex("01 02"));
  for (int64_t count : {int64_t(0), int64_t(-1), int64_t(PacketBuffer::kCapacity) + 1}) {
    buffer.SetData(bytes.data(), count);
    EXPECT_FALSE(buffer.IsValid()) << count;
    // A refused call clears the valid mark but keeps the old bytes, so the content alone does not
    // tell whether SetData succeeded.
    EXPECT_EQ(Image(buffer), "01 02") << count;
  }
  buffer.SetData(nullptr, 4);
  EXPECT_FALSE(buffer.IsValid());
  buffer.SetData(bytes.data(), PacketBuffer::kCapacity);
  EXPECT_TRUE(buffer.IsValid());
  EXPECT_EQ(buffer.GetSize(), PacketBuffer::kCapacity);
  // One byte over a full buffer: the old 0x22 bytes must go, or reads past the new size would
  // return them.
  buffer.SetData(bytes.data(), 1);
  EXPECT_EQ(buffer.GetData()[1], 0) << "the rest is zeroed";
}

TEST(PacketBufferTest, AssigningAnEmptyBufferOnlyMarksTheTargetInvalid) {
  PacketBuffer target = FromBytes(Hex("07 08 09"));
  target = PacketBuffer();
  // The old bytes survive the assignment, so callers have to ask IsValid and not look at the size.
  EXPECT_FALSE(target.IsValid());
  EXPECT_EQ(Image(target), "07 08 09");
}

TEST(PacketBufferTest, AssignmentCopiesOnlyWhenDifferent) {
  PacketBuffer source = FromBytes(Hex("01 02 03"));
  PacketBuffer target = FromBytes(Hex("01 02 03"));
  // Moves the cursor so that a copy would be noticed, since a copy puts it back to 0 as the next
  // assignment shows.
  target.ReadByte();
  target = source;
  EXPECT_EQ(target.GetCursor(), 1u) << "equal buffers leave the target alone";
  PacketBuffer other = FromBytes(Hex("04"));
  other = source;
  EXPECT_EQ(Image(other), "01 02 03");
  EXPECT_EQ(other.GetCursor(), 0u);
  // Compare returns true when the buffers differ, in content or in length, and false when they are
  // equal.
  EXPECT_FALSE(other.Compare(source));
  EXPECT_TRUE(other.Compare(FromBytes(Hex("01 02 04"))));
  EXPECT_TRUE(other.Compare(FromBytes(Hex("01 02"))));
}

TEST(PacketBufferTest, AWriterThatWouldNotFitIsDroppedWithEveryLaterOne) {
  PacketBuffer buffer;
  for (uint32_t i = 0; i < PacketBuffer::kCapacity - 2; ++i) buffer.WriteByte(1);
  // Two bytes are left and the integer needs four, so nothing of it is written. The single byte
  // after it would fit, but written there it would sit where a reader expects the integer.
  buffer.WriteInt(0xDEADBEEF);
  EXPECT_TRUE(buffer.HasOverflowed());
  EXPECT_EQ(buffer.GetSize(), PacketBuffer::kCapacity - 2);
  buffer.WriteByte(2);
  EXPECT_EQ(buffer.GetSize(), PacketBuffer::kCapacity - 2) << "later fields are left out too";

  PacketBuffer text;
  // The 4-byte length plus these characters fill the buffer exactly; one character more is refused
  // whole, without leaving its length field behind.
  text.WriteString(std::string(PacketBuffer::kCapacity - 4, 'n'));
  EXPECT_FALSE(text.HasOverflowed());
  EXPECT_EQ(text.GetSize(), PacketBuffer::kCapacity);
  PacketBuffer tooLong;
  tooLong.WriteString(std::string(PacketBuffer::kCapacity - 3, 'n'));
  EXPECT_TRUE(tooLong.HasOverflowed());
  EXPECT_EQ(tooLong.GetSize(), 0u);
  tooLong.Clear();
  EXPECT_FALSE(tooLong.HasOverflowed());
}

TEST(PacketBufferTest, FloatsKeepTheirBitPattern) {
  // Unlike BitStream, this format keeps the sign of -0.0f, which only the byte comparison below
  // can show.
  const float kValues[] = {0.0f, -0.0f, 1e-45f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), -123.456f};
  for (float value : kValues) {
    PacketBuffer buffer;
    buffer.WriteFloat(value);
    buffer.RewindCursor();
    float back = buffer.ReadFloat();
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
  }
}
