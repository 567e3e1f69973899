/*
 * Builds packets through setters and Write calls, turns them into wire bytes with Serialize and
 * GetWireLength, and feeds such bytes back through Parse. The wire image is an 11-byte header
 * (type, slot, four timestamp bytes, reliable, four length bytes) followed by the payload.
 * Expected images are written as hex text, so a change of layout or byte order shows up as a
 * readable difference. The later tests cover equality, assignment and payload handling, which
 * depend on each other because assignment skips packets that already compare equal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ByteHelpers.h"
#include "core/Network/Packet.h"

using nettest::Bytes;
using nettest::Hex;
using nettest::ToHex;
using tessel::Packet;

namespace {

// The two arguments may be evaluated in either order, so GetWireLength has to be right even before
// Serialize has run.
std::string Wire(Packet& packet) { return ToHex(packet.Serialize(), packet.GetWireLength()); }

Packet Header(uint8_t type, uint8_t slot, float timestamp, uint8_t reliable) {
  Packet packet;
  packet.SetType(type);
  packet.SetSlot(slot);
  packet.SetTimestamp(timestamp);
  packet.SetReliable(reliable);
  return packet;
}

}  // namespace

TEST(PacketTest, ResetState) {
  Packet packet;
  EXPECT_EQ(packet.GetType(), 0xFF);
  EXPECT_EQ(packet.GetSlot(), 0xFF);
  EXPECT_EQ(packet.GetTimestamp(), 0.0f);
  EXPECT_EQ(packet.GetReliable(), 0);
  EXPECT_EQ(packet.GetLength(), 0u);
  EXPECT_FALSE(packet.IsParsed());
  EXPECT_FALSE(packet.Payload().IsValid());
}

TEST(PacketTest, WireImageHasLittleEndianHeaderAndBigEndianPayload) {
  Packet packet = Header(7, 1, 1.5f, 1);
  // The two byte orders meet here: 1.5f is 0x3FC00000 and goes out as 00 00 C0 3F, while the
  // payload integer 1 goes out as 00 00 00 01.
  packet.WriteInt(1);
  EXPECT_EQ(packet.GetLength(), 4u);
  EXPECT_EQ(Wire(packet), "07 01 00 00 C0 3F 01 04 00 00 00 00 00 00 01");

  Packet longer = Header(0x20, 0xFF, 0.0f, 0);
  // A string costs four bytes more than its characters: 300 + 4 = 304 = 0x130, and with the header
  // 315. The length field starts at offset 7, after type, slot, timestamp and reliable.
  longer.WriteString(std::string(300, 'z'));
  const uint8_t* image = longer.Serialize();
  EXPECT_EQ(ToHex(image + 7, 4), "30 01 00 00") << "304 payload bytes, little-endian";
  EXPECT_EQ(longer.GetWireLength(), 315u);
}

TEST(PacketTest, EmptyMessageIsElevenBytesAndProbeIsFourteenHundred) {
  Packet empty = Header(3, 0, 0.0f, 0);
  EXPECT_EQ(empty.GetWireLength(), 11u);
  EXPECT_EQ(Wire(empty), "03 00 00 00 00 00 00 00 00 00 00");

  // A probe fills the largest image: 1400 - 11 = 1389 payload bytes, which is 0x056D and so 6D 05
  // in the length field. Type and slot keep their reset value 0xFF.
  Packet probe;
  probe.FillProbe();
  EXPECT_EQ(probe.GetWireLength(), 1400u);
  const uint8_t* image = probe.Serialize();
  EXPECT_EQ(ToHex(image, 11), "FF FF 00 00 00 00 00 6D 05 00 00");
  for (uint32_t i = 11; i < 1400; ++i) ASSERT_EQ(image[i], 0xFF);
}

TEST(PacketTest, ParseRoundTrip) {
  Packet sent = Header(9, 1, -3.25f, 1);
  sent.WriteByte(4);
  sent.WriteString("name");
  const uint8_t* image = sent.Serialize();
  Bytes wire(image, image + sent.GetWireLength());

  Packet got;
  ASSERT_TRUE(got.Parse(wire.data(), wire.size()));
  EXPECT_TRUE(got.IsParsed());
  EXPECT_EQ(got, sent);
  EXPECT_EQ(got.GetReliable(), 1);
  // Reads must follow the order of the writes, the byte first and then the string.
  EXPECT_EQ(got.ReadByte(), 4);
  EXPECT_EQ(got.ReadString(), "name");
}

struct ParseCase {
  const char* name;
  const char* bytes;
  bool parsed;
  bool payloadValid;
  uint32_t length;
  uint32_t wireLength;
};

// Parse fails on fewer than 11 bytes or when an acceptable length runs past the bytes given. A
// length of 0 or above 1389 still parses, but leaves the payload invalid and the wire length at
// 11, while GetLength reports the number claimed. The 1390 case parses with only two bytes behind
// the header, so an oversized length is not treated as a truncated packet.
const ParseCase kParseCases[] = {
    {"ten bytes", "01 02 03 04 05 06 07 08 09 0A", false, false, 0, 11},
    {"length 0", "05 00 00 00 00 00 00 00 00 00 00", true, false, 0, 11},
    {"length 0 with more bytes after", "05 00 00 00 00 00 00 00 00 00 00 AA BB", true, false, 0, 11},
    {"length 1", "05 00 00 00 00 00 00 01 00 00 00 AA", true, true, 1, 12},
    {"length 1390", "05 00 00 00 00 00 00 6E 05 00 00 01 02", true, false, 1390, 11},
    {"length 0xFFFFFFFF", "05 00 00 00 00 00 00 FF FF FF FF", true, false, 0xFFFFFFFF, 11},
    {"length past the bytes given", "05 00 00 00 00 00 00 05 00 00 00 01 02", false, false, 0, 11},
};

TEST(PacketTest, ParseHandlesEveryHeaderLength) {
  for (const ParseCase& c : kParseCases) {
    Bytes bytes = Hex(c.bytes);
    Packet packet;
    EXPECT_EQ(packet.Parse(bytes.data(), bytes.size()), c.parsed) << c.name;
    EXPECT_EQ(packet.IsParsed(), c.parsed) << c.name;
    EXPECT_EQ(packet.Payload().IsValid(), c.payloadValid) << c.name;
    EXPECT_EQ(packet.GetLength(), c.length) << c.name;
    EXPECT_EQ(packet.GetWireLength(), c.wireLength) << c.name;
    if (!c.payloadValid) {
      EXPECT_EQ(packet.ReadInt(), 0u) << c.name << ": an invalid payload reads zeros";
    }
  }
}

TEST(PacketTest, ParseOfNothingChangesNothing) {
  Packet packet;
  // The null pointer decides, even though the size claims 50 bytes.
  EXPECT_FALSE(packet.Parse(nullptr, 50));
  EXPECT_FALSE(packet.IsParsed());
  EXPECT_EQ(packet.GetType(), 0xFF);
}

TEST(PacketTest, EqualityIgnoresReliableAndComparesTimestampsAsFloats) {
  Packet a = Header(1, 0, 2.0f, 0);
  Packet b = Header(1, 0, 2.0f, 1);
  EXPECT_TRUE(a == b);
  // Zero and negative zero differ in their bits but are equal as floats, and NaN is unequal even
  // to itself. A bytewise comparison would reverse both results.
  EXPECT_TRUE(Header(1, 0, 0.0f, 0) == Header(1, 0, -0.0f, 0));
  Packet nan = Header(1, 0, std::numeric_limits<float>::quiet_NaN(), 0);
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(Header(1, 0, 2.0f, 0) == Header(2, 0, 2.0f, 0));
  EXPECT_FALSE(Header(1, 0, 2.0f, 0) == Header(1, 1, 2.0f, 0));
  Packet withPayload = a;
  withPayload.WriteByte(1);
  EXPECT_FALSE(withPayload == a);
}

TEST(PacketTest, AssignmentCopiesFieldsButLeavesEqualPacketsAlone) {
  Packet source = Header(4, 1, 1.0f, 1);
  source.WriteInt(42);
  Packet target;
  target = source;
  EXPECT_EQ(target, source);
  EXPECT_EQ(target.GetReliable(), 1);
  EXPECT_EQ(target.ReadInt(), 42u);

  Packet same = source;
  // The reliable flag is the one field equality ignores, so the two packets still compare equal,
  // the assignment does nothing and the 0 survives.
  same.SetReliable(0);
  same = source;
  EXPECT_EQ(same.GetReliable(), 0) << "an equal packet is not copied";
}

TEST(PacketTest, AssigningAPacketWithoutPayloadLeavesNoEarlierBytes) {
  Packet target = Header(4, 1, 1.0f, 0);
  target.WriteInt(42);
  const Packet empty = Header(5, 1, 1.0f, 0);
  // The source has no valid payload to copy, so the four bytes of 42 must be dropped explicitly.
  // Otherwise they would go out under the new header.
  target = empty;
  EXPECT_EQ(target, empty);
  EXPECT_EQ(target.GetLength(), 0u);
  EXPECT_EQ(Wire(target), "05 01 00 00 80 3F 00 00 00 00 00");
}

TEST(PacketTest, GetPayloadCopiesOnlyAValidPayload) {
  Packet packet = Header(1, 0, 0.0f, 0);
  EXPECT_FALSE(packet.GetPayload().IsValid());
  packet.WriteByte(8);
  tessel::PacketBuffer copy = packet.GetPayload();
  EXPECT_TRUE(copy.IsValid());
  EXPECT_EQ(copy.GetSize(), 1u);

  Packet other = Header(2, 0, 0.0f, 0);
  other.SetPayload(copy);
  EXPECT_EQ(other.GetLength(), 1u);
  EXPECT_EQ(other.ReadByte(), 8);
}

TEST(PacketTest, ClearPayloadKeepsTheHeader) {
  Packet packet = Header(6, 1, 5.0f, 1);
  packet.WriteInt(3);
  packet.ClearPayload();
  EXPECT_EQ(packet.GetLength(), 0u);
  EXPECT_EQ(packet.GetType(), 6);
  EXPECT_EQ(packet.GetWireLength(), 11u);
}
