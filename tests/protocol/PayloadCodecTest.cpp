// The payloads both sides build and read with one codec: their byte images, written out from the
// layouts of the lobby state, the lobby lists, a snapshot part and the client's report, and what a
// reader makes of short, long or negative counts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ProtocolTestKit.h"
#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Protocol/GameStatePart.h"
#include "gravelmarch/Protocol/GameStateReport.h"
#include "gravelmarch/Protocol/LobbyListsPayload.h"
#include "gravelmarch/Protocol/LobbyStatePayload.h"
#include "gravelmarch/Protocol/TextLimits.h"

using protocoltest::Bytes;
using protocoltest::Hex;
using protocoltest::Show;
using tessel::PacketBuffer;

namespace {

// Takes the whole buffer from its first byte, wherever the cursor stands, so it can be called
// straight after a write.
Bytes Image(const PacketBuffer& payload)
{
    return Bytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

// Makes a buffer as if it had been received. Its cursor is at the start, so the tests read from it
// without rewinding.
PacketBuffer Buffer(const std::string& hex)
{
    const Bytes bytes = Hex(hex);
    PacketBuffer payload;
    payload.SetData(bytes.data(), static_cast<int64_t>(bytes.size()));
    return payload;
}

// "Ashen Crossing", "Ann", "Empty", "ROBOTS", "ZOMBIES" as length-prefixed strings.
const std::string kAshen = "00 00 00 0E 41 73 68 65 6E 20 43 72 6F 73 73 69 6E 67";
// The length prefix is four bytes, highest first, and counts the letters without a terminator: 0E
// is 14, the space included.
const std::string kRustmire = "00 00 00 0E 52 75 73 74 6D 69 72 65 20 44 65 6C 74 61";
const std::string kAnn = "00 00 00 03 41 6E 6E";
const std::string kEmpty = "00 00 00 05 45 6D 70 74 79";
const std::string kRobots = "00 00 00 06 52 4F 42 4F 54 53";
const std::string kZombies = "00 00 00 07 5A 4F 4D 42 49 45 53";

TEST(LobbyStatePayload, ImageIsCountLevelThenOneRecordPerSlot)
{
    LobbyStatePayload state;
    state.levelName = "Ashen Crossing";
    // One taken slot and one default slot. On the wire the client id comes before the name,
    // although the name is the first field here: Ann is 00, then her name, then 01 01.
    state.players = {LobbyPlayer{"Ann", 0, 1, 1}, LobbyPlayer{}};
    PacketBuffer payload;
    state.Write(payload);
    EXPECT_EQ(Show(Image(payload)), Show(Hex("02 " + kAshen + " 00 " + kAnn + " 01 01 FF " + kEmpty + " 00 00")));

    // The write left the cursor behind the last byte, so it goes back to the start before the same
    // buffer is read.
    payload.RewindCursor();
    const LobbyStatePayload read = LobbyStatePayload::Read(payload);
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.levelName, "Ashen Crossing");
    EXPECT_EQ(read.players, state.players);
    EXPECT_EQ(read.players[1].clientId, -1);  // 0xFF is a free slot
}

TEST(LobbyStatePayload, ACountOf128OrMoreReadsNegativeAndYieldsNoRecords)
{
    // C8 is 200, which as a signed byte is 200 - 256 = -56. A complete record follows, yet it must
    // not be read, since the count alone decides.
    PacketBuffer payload = Buffer("C8 " + kAshen + " 00 " + kAnn + " 00 00");
    const LobbyStatePayload read = LobbyStatePayload::Read(payload);
    EXPECT_EQ(read.count, -56);
    EXPECT_TRUE(read.players.empty());
}

TEST(LobbyStatePayload, RecordsMissingFromAShortPayloadReadAsZerosAndEmptyNames)
{
    // The count promises two records but the bytes end after the first. The second is still
    // created, with id 0 and no name, which is not the same as a default slot with id -1 and the
    // name "Empty".
    PacketBuffer payload = Buffer("02 " + kAshen + " 00 " + kAnn + " 01 01");
    const LobbyStatePayload read = LobbyStatePayload::Read(payload);
    ASSERT_EQ(read.players.size(), 2u);
    EXPECT_EQ(read.players[1], (LobbyPlayer{"", 0, 0, 0}));
}

TEST(LobbyListsPayload, ImageIsLevelCountNamesThenFactionCountNames)
{
    LobbyListsPayload lists{{"Ashen Crossing", "Rustmire Delta"}, {"ROBOTS", "ZOMBIES"}};
    PacketBuffer payload;
    lists.Write(payload);
    EXPECT_EQ(Show(Image(payload)), Show(Hex("02 " + kAshen + " " + kRustmire + " 02 " + kRobots + " " + kZombies)));

    payload.RewindCursor();
    const LobbyListsPayload read = LobbyListsPayload::Read(payload);
    EXPECT_EQ(read.levelNames, lists.levelNames);
    EXPECT_EQ(read.factionNames, lists.factionNames);
}

TEST(LobbyListsPayload, ANegativeCountYieldsNoNamesAndTheNextListIsStillRead)
{
    // 80 reads as -128, so no level names are taken and the reader stays on the next byte. That 01
    // is the faction count, followed by its one name.
    PacketBuffer payload = Buffer("80 01 " + kRobots);
    const LobbyListsPayload read = LobbyListsPayload::Read(payload);
    EXPECT_TRUE(read.levelNames.empty());
    // The byte after the count is the faction count.
    EXPECT_EQ(read.factionNames.size(), 1u);
}

TEST(GameStatePart, ImageIsThreeBytesSequenceThenTheRecordsAsABlob)
{
    GameStatePart part;
    part.part = 2;
    part.partCount = 3;
    part.kind = 5;
    // Four different bytes, so that a wrong byte order in the image would show.
    part.sequence = 0x01020304;
    part.records.WriteInt(5);
    PacketBuffer payload;
    part.Write(payload);
    // The blob is the bit stream's image with its own 8-byte header: WriteInt(5) on a new stream.
    EXPECT_EQ(Show(Image(payload)), Show(Hex("02 03 05 01 02 03 04 00 00 00 0A 0A 00 00 00 4A 00 00 00 44 01")));

    payload.RewindCursor();
    GameStatePart read = GameStatePart::Read(payload);
    EXPECT_EQ(read.part, 2);
    EXPECT_EQ(read.partCount, 3);
    EXPECT_EQ(read.kind, 5);
    EXPECT_EQ(read.sequence, 0x01020304u);
    // Parts are numbered from one: part 2 of 3 still has one after it.
    EXPECT_FALSE(read.IsLast());
    EXPECT_EQ(read.records.ReadInt(), 5);
    // Having read everything is not being exhausted. The flag is for a read that went past the
    // end, as in the next test.
    EXPECT_FALSE(read.records.IsExhausted());
}

TEST(GameStatePart, BytesReadSignedAndABlobPastThePayloadGivesAnEmptyStream)
{
    // FF is -1 and 81 is 129 - 256 = -127. The blob claims 00 00 05 00, or 1280 bytes, while two
    // are left, so the reader gives up the blob instead of running over the end.
    PacketBuffer payload = Buffer("FF FF 81 00 00 00 07 00 00 05 00 0A 00");
    GameStatePart read = GameStatePart::Read(payload);
    EXPECT_EQ(read.part, -1);
    EXPECT_EQ(read.partCount, -1);
    EXPECT_TRUE(read.IsLast());
    EXPECT_EQ(read.kind, -127);
    EXPECT_EQ(read.sequence, 7u);
    EXPECT_EQ(read.records.ReadInt(), 0);
    EXPECT_TRUE(read.records.IsExhausted());
}

TEST(GameStateReport, WithoutAHeroTheReportIsExactlyEightBytes)
{
    // A fresh report has hero id -1, written as FF FF FF FF. Two four-byte integers make the eight
    // bytes, and the hero's fields are left out entirely.
    GameStateReport report;
    report.lastSequence = 7;
    PacketBuffer payload;
    report.Write(payload);
    EXPECT_EQ(Show(Image(payload)), "00 00 00 07 FF FF FF FF");
    payload.RewindCursor();
    const GameStateReport read = GameStateReport::Read(payload);
    EXPECT_EQ(read.lastSequence, 7);
    EXPECT_FALSE(read.HasHero());
}

TEST(GameStateReport, WithAHeroPositionFacingAndAnimationFollow)
{
    // Seven fields of four bytes each, 28 in all. The floats have exact binary forms (1.5 is 3F C0
    // 00 00), so they can be compared without a tolerance.
    GameStateReport report{7, 3, 1.5f, -2.0f, 0.0f, 1.0f, 2};
    PacketBuffer payload;
    report.Write(payload);
    EXPECT_EQ(Show(Image(payload)),
              "00 00 00 07 00 00 00 03 3F C0 00 00 C0 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 02");
    payload.RewindCursor();
    const GameStateReport read = GameStateReport::Read(payload);
    EXPECT_EQ(read.heroId, 3);
    EXPECT_EQ(read.x, 1.5f);
    EXPECT_EQ(read.z, -2.0f);
    EXPECT_EQ(read.facingX, 0.0f);
    EXPECT_EQ(read.facingZ, 1.0f);
    EXPECT_EQ(read.animation, 2);
}

struct FitCase {
    const char* text;
    // Counted in bytes, not characters, so a two-byte letter uses up two of it.
    size_t limit;
    const char* expected;
};

// Tests are listed by the case's name.
void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.text;
}

class FitTextCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTextCases, CutsToTheLimitOnACharacterBoundary)
{
    EXPECT_EQ(FitText(GetParam().text, GetParam().limit), GetParam().expected);
}

// Two euro signs take six bytes. A limit of 5 would keep two bytes of the second sign, so the cut
// moves back to 3, the end of the first.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitTextCases,
    ::testing::Values(FitCase{"", 4, ""}, FitCase{"Ann", 3, "Ann"}, FitCase{"Annabel", 3, "Ann"},
                      FitCase{"abc\xC3\xA9", 4, "abc"},              // the cut would split a two-byte é
                      FitCase{"abc\xC3\xA9", 5, "abc\xC3\xA9"},      // it fits whole
                      FitCase{"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // two euro signs, room for one
                      FitCase{"\xE2\x82\xAC", 0, ""}));

TEST(TextLimits, TwoNamesOfTheLimitAndAFullListStillFitOnePayload)
{
    // Each text is as long as its limit allows and the lists are full, so raising one of the
    // limits too far makes this test fail before a real payload overflows.
    const std::string name(kMaxPlayerNameBytes, 'n');
    LobbyStatePayload state;
    state.levelName = std::string(kMaxListNameBytes, 'l');
    state.players = {LobbyPlayer{name, 0, 0, 0}, LobbyPlayer{name, 1, 1, 1}};
    PacketBuffer payload;
    state.Write(payload);
    EXPECT_FALSE(payload.HasOverflowed());

    LobbyListsPayload lists;
    lists.levelNames.assign(kMaxListEntries, std::string(kMaxListNameBytes, 'l'));
    lists.factionNames.assign(kMaxListEntries, std::string(kMaxListNameBytes, 'f'));
    PacketBuffer listPayload;
    lists.Write(listPayload);
    EXPECT_FALSE(listPayload.HasOverflowed());
}

}  // namespace
