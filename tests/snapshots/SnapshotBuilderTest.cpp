// The snapshot builder against an authoritative world: which acknowledgement gets a full or a
// difference snapshot and with which record flags, the ring of 20, the forced full snapshots
// every 10 seconds, and how snapshots are cut into parts.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "SnapshotTestKit.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Server/SnapshotBuilder.h"
#include "world/WorldFixture.h"

using math::Vector3;
using snapshottest::Flag;
using snapshottest::Kind;
using snapshottest::ReadBack;
using snapshottest::ReadPart;

namespace {

// Tests here fill the fixture's world, ask a builder for snapshots, and read the packets back into
// parts to compare frames, counts and record fields. A builder numbers its snapshots from 0 in the
// order it is called, so an acknowledgement passed to Answer refers to one of the test's own
// earlier calls, and those calls cannot be reordered. The ring, the forced-full count and its
// timer belong to the builder and carry over between calls. The last two tests go round all of
// that: they give a snapshot made by hand to the static BuildPackets and check only how it is cut.
class SnapshotBuilderTest : public WorldFixture {
protected:
    // Two heroes (ids 0 and 1) and units 2.. of player 0 and 1 in turn.
    void Populate(int units)
    {
        // The third argument is the id. Heroes take 0 and 1, so units start at 2: with i = 1 a
        // unit gets id 3 and player 1, which the tests below rely on.
        AddHero(0, Vector3(-50, 0, 0), 0);
        AddHero(1, Vector3(50, 0, 0), 1);
        for (int i = 0; i < units; ++i)
            AddUnit("CLASS_MELEE_UNIT", i % 2, Vector3(float(i), 0, 5), 2 + i);
    }

    // The number of players sets how many forced full snapshots one cycle hands out, so it matters
    // only once the ten seconds have passed.
    std::vector<ReadPart> Answer(std::int32_t acknowledged, int players = 2)
    {
        return ReadBack(builder.BuildAndSplit(acknowledged, players));
    }

    // Every record of every part.
    static std::vector<ObjectState> Objects(const std::vector<ReadPart>& parts)
    {
        // Parts are joined in the order sent, so the records keep the order the builder wrote them
        // in. Heroes are left out.
        std::vector<ObjectState> objects;
        for (const ReadPart& part : parts)
            objects.insert(objects.end(), part.objects.begin(), part.objects.end());
        return objects;
    }

    // True when there is no record at all, so a caller that expects records has to check their
    // number as well.
    static bool EveryRecordFlagged(const std::vector<ReadPart>& parts, int flag)
    {
        for (const ReadPart& part : parts) {
            for (const HeroState& hero : part.heroes) {
                if (hero.GetRecordFlag() != flag)
                    return false;
            }
            for (const ObjectState& object : part.objects) {
                if (object.GetRecordFlag() != flag)
                    return false;
            }
        }
        return true;
    }

    SnapshotBuilder builder;
};

TEST_F(SnapshotBuilderTest, TheFirstSnapshotIsFullAndCreatesEveryRecord)
{
    Populate(3);
    // -1 stands for nothing acknowledged yet.
    const std::vector<ReadPart> parts = Answer(-1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].frame.sequence, 0u);
    EXPECT_EQ(parts[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    EXPECT_EQ(parts[0].heroes.size(), 2u);
    EXPECT_EQ(parts[0].objects.size(), 3u);
    EXPECT_TRUE(EveryRecordFlagged(parts, Flag("FLAG_CREATE_UNIT")));
    EXPECT_EQ(builder.GetRing().size(), 1u);
}

TEST_F(SnapshotBuilderTest, RecordsCarryTypeOwnerAndAPowerCellsCount)
{
    Populate(1);
    // The 3 passed first is the cell count that the last expectation finds in the record.
    const int cell = World().SpawnPowerCell(3, 4, 0, 4, -1, -1);
    const std::vector<ObjectState> objects = Objects(Answer(-1));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].GetPlayerId(), 0);
    EXPECT_EQ(objects[0].GetPowerCells(), 0);
    EXPECT_EQ(objects[1].GetObjectId(), cell);
    EXPECT_EQ(objects[1].GetObjectType(), Enum("POWER_CELL"));
    // No owner goes into its byte as 255 and unpacks as -1.
    EXPECT_EQ(objects[1].GetPlayerId(), -1);
    // The count is the top byte of the packed field, so a shift by 24 leaves it alone.
    EXPECT_EQ(objects[1].GetPacked() >> 24, 3u);
}

// A difference records only what changed: an unchanged world gives one part with no record, which
// still goes out (the client answers it).
TEST_F(SnapshotBuilderTest, TheNewestAcknowledgedOfAnUnchangedWorldGivesAnEmptyDifference)
{
    Populate(4);
    Answer(-1);
    // Sequence 0, from the call above, is the base. The clock has not been stepped, so no full
    // snapshot is forced.
    const std::vector<ReadPart> parts = Answer(0);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].frame.kind, Kind("FLAG_DELTA_UPDATE"));
    EXPECT_EQ(parts[0].frame.sequence, 1u);
    EXPECT_EQ(parts[0].heroCount, 0);
    // Zero is a list written without an entry, unlike the -1 a part writes when it lies beyond the
    // objects (see kPartsCases).
    EXPECT_EQ(parts[0].objectCount, 0);
}

TEST_F(SnapshotBuilderTest, ADifferenceCarriesWhatMovedAndWhatChangedHandsStandingStill)
{
    Populate(3);
    Answer(-1);
    // Unit 2 started at x = 0, so the difference 0.5 - 0 expected below equals the new position.
    World().AccessObject(2)->SetNodePosition(Vector3(0.5f, 0, 5));
    // Unit 3 belonged to player 1. Its numbers all stay equal, so only a comparison of the packed
    // field can notice the change.
    World().AccessObject(3)->SetPlayerID(0);
    // Can-act and a hero's energy travel as current values, not as differences, so 0 and 12.5 are
    // expected just as they are set.
    World().AccessObject(4)->SetCanAct(false);
    static_cast<HeroUnit*>(World().AccessObject(1))->SetEnergy(12.5f);
    const std::vector<ReadPart> parts = Answer(0);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].objects.size(), 3u);
    // Records come in ascending id: 2, 3, 4.
    const ObjectState& moved = parts[0].objects[0];
    EXPECT_EQ(moved.GetObjectId(), 2);
    EXPECT_EQ(moved.GetPositionX(), 0.5f);
    const ObjectState& captured = parts[0].objects[1];
    EXPECT_EQ(captured.GetObjectId(), 3);
    EXPECT_EQ(captured.GetPlayerId(), 0) << "the owner now, not the base's";
    EXPECT_EQ(captured.GetRecordFlag(), Flag("NO_FLAG"));
    // Looked at alone the record seems empty, since an owner sent as it is now cannot be seen to
    // differ without the base. Leaving records out by this call alone would lose the capture.
    EXPECT_TRUE(captured.ChangesNothing());
    EXPECT_EQ(parts[0].objects[2].GetCanAct(), 0);
    ASSERT_EQ(parts[0].heroes.size(), 1u);
    EXPECT_EQ(parts[0].heroes[0].GetObjectId(), 1);
    EXPECT_EQ(parts[0].heroes[0].GetEnergy(), 12.5f);
}

TEST_F(SnapshotBuilderTest, ADifferenceCreatesAndDestroysWhatCameAndWent)
{
    Populate(2);
    Answer(-1);
    // Id 2 is now in the base only and id 10 in the new snapshot only. The merge by id puts the
    // destroy record of 2 before the create record of 10.
    World().RemoveObject(2);
    AddUnit("CLASS_MELEE_UNIT", 1, Vector3(9, 0, 9), 10);
    const std::vector<ObjectState> objects = Objects(Answer(0));
    ASSERT_EQ(objects.size(), 2u) << "unit 3 did not change";
    EXPECT_EQ(objects[0].GetObjectId(), 2);
    EXPECT_EQ(objects[0].GetRecordFlag(), Flag("FLAG_DESTROY_UNIT"));
    EXPECT_EQ(objects[1].GetObjectId(), 10);
    EXPECT_EQ(objects[1].GetRecordFlag(), Flag("FLAG_CREATE_UNIT"));
    // There is no base record to subtract, so a created record holds its position whole.
    EXPECT_EQ(objects[1].GetPositionX(), 9.0f);
}

// Which acknowledgement, with the ring holding sequences 0..24 (its oldest 5), gets what.
struct AckCase {
    const char* name;
    std::int32_t acknowledged;
    const char* kind;
    const char* flag;
};

// Only a number still in the ring can serve as a base. The others get a full snapshot whose
// records say check, except -1, whose records say create. NO_FLAG in the two difference rows is
// met without any record, as the world does not change.
const AckCase kAckCases[] = {
    {"the newest", 24, "FLAG_DELTA_UPDATE", "NO_FLAG"},
    {"the oldest still kept", 5, "FLAG_DELTA_UPDATE", "NO_FLAG"},
    {"20 below the newest, just out of the ring", 4, "FLAG_OVERWRITE_UPDATE", "FLAG_CHECK_UNIT"},
    {"long gone", 0, "FLAG_OVERWRITE_UPDATE", "FLAG_CHECK_UNIT"},
    {"one not built yet", 25, "FLAG_OVERWRITE_UPDATE", "FLAG_CHECK_UNIT"},
    {"far in the future", INT_MAX, "FLAG_OVERWRITE_UPDATE", "FLAG_CHECK_UNIT"},
    {"negative", -7, "FLAG_OVERWRITE_UPDATE", "FLAG_CHECK_UNIT"},
    {"none (the first of a match)", -1, "FLAG_OVERWRITE_UPDATE", "FLAG_CREATE_UNIT"},
};

TEST_F(SnapshotBuilderTest, EachAcknowledgementGetsTheSnapshotTheRingCanAnswer)
{
    Populate(4);
    for (const AckCase& c : kAckCases) {
        // Each case needs a builder of its own, since answering one adds to the ring and would
        // push out sequence 5 before the next case asks for it.
        SnapshotBuilder fresh;
        // Acknowledgements run -1, 0, 1 up to 23 and give sequences 0 to 24. With 20 kept, the
        // oldest is 24 - 20 + 1 = 5.
        for (int i = 0; i < 25; ++i)
            fresh.BuildAndSplit(i == 0 ? -1 : i - 1, 2);
        // These two check what the table assumes, so a changed ring size fails here rather than in
        // its rows.
        ASSERT_EQ(fresh.GetRing().size(), SnapshotBuilder::kRingSize);
        ASSERT_EQ(fresh.GetRing().front().GetId(), 5);
        const std::vector<ReadPart> parts = ReadBack(fresh.BuildAndSplit(c.acknowledged, 2));
        ASSERT_EQ(parts.size(), 1u) << c.name;
        // The snapshot being built is itself number 25, so the row that acknowledges 25 names one
        // no client can have yet.
        EXPECT_EQ(parts[0].frame.sequence, 25u) << c.name;
        EXPECT_EQ(parts[0].frame.kind, Kind(c.kind)) << c.name;
        // A full snapshot describes all four objects and both heroes; the difference of the
        // unchanged world nothing.
        const bool full = c.kind == std::string("FLAG_OVERWRITE_UPDATE");
        EXPECT_EQ(parts[0].objects.size() + parts[0].heroes.size(), full ? 6u : 0u) << c.name;
        EXPECT_TRUE(EveryRecordFlagged(parts, Flag(c.flag))) << c.name;
    }
}

TEST_F(SnapshotBuilderTest, AnyAcknowledgementBeforeTheFirstSnapshotGetsAFullOne)
{
    Populate(1);
    // The ring is empty, so 0 names nothing. As it is not -1, the records say check rather than
    // create.
    const std::vector<ReadPart> parts = Answer(0);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    EXPECT_TRUE(EveryRecordFlagged(parts, Flag("FLAG_CHECK_UNIT")));
}

TEST_F(SnapshotBuilderTest, TheRingKeepsTheLast20AndTheDifferenceSurvivesItsBaseLeaving)
{
    Populate(1);
    Answer(-1);
    // With sequence 0 from the call above, these 19 fill the ring to exactly 20, so the next one
    // kept must push 0 out.
    for (int i = 1; i < 20; ++i)
        Answer(i - 1);
    ASSERT_EQ(builder.GetRing().size(), 20u);
    // Moving x from 0 to 3 gives a difference of 3 - 0, which comes out right only if sequence 0
    // is still readable when the builder compares.
    World().AccessObject(2)->SetNodePosition(Vector3(3, 0, 5));
    // The base (sequence 0) is the ring's oldest and goes when the new snapshot is kept.
    const std::vector<ReadPart> parts = Answer(0);
    EXPECT_EQ(parts[0].frame.kind, Kind("FLAG_DELTA_UPDATE"));
    ASSERT_EQ(parts[0].objects.size(), 1u);
    EXPECT_EQ(parts[0].objects[0].GetPositionX(), 3.0f);
    EXPECT_EQ(builder.GetRing().size(), 20u);
    EXPECT_EQ(builder.GetRing().front().GetId(), 1);
    EXPECT_EQ(builder.GetRing().back().GetId(), 20);
    // A second acknowledgement of 0 would now get a full snapshot.
    EXPECT_FALSE(builder.Holds(0));
}

TEST_F(SnapshotBuilderTest, AfterTenSecondsAsManyFullSnapshotsAsPlayersThenDifferencesAgain)
{
    Populate(2);
    // The ten seconds count from here, before the clock is stepped by hand.
    builder.RestartTimer();
    Answer(-1);
    Answer(0);
    clock.StepSeconds(10.5);
    // Each call acknowledges the newest snapshot, so only the timer can cause a full one. Two
    // players mean two in a row.
    const std::vector<ReadPart> first = Answer(1);
    const std::vector<ReadPart> second = Answer(2);
    const std::vector<ReadPart> third = Answer(3);
    EXPECT_EQ(first[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    EXPECT_EQ(second[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    // The client's base was still held, so these records carry NO_FLAG and not the check flag that
    // goes with a lost base.
    EXPECT_TRUE(EveryRecordFlagged(first, Flag("NO_FLAG")));
    EXPECT_TRUE(EveryRecordFlagged(second, Flag("NO_FLAG")));
    EXPECT_EQ(third[0].frame.kind, Kind("FLAG_DELTA_UPDATE"));
    // The period counts anew from the forced pair: 9 seconds are too few, 9 + 1.5 = 10.5 are
    // enough. Counted from RestartTimer it would be 19.5 already, and this answer would be full.
    clock.StepSeconds(9.0);
    EXPECT_EQ(Answer(4)[0].frame.kind, Kind("FLAG_DELTA_UPDATE"));
    clock.StepSeconds(1.5);
    EXPECT_EQ(Answer(5)[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
}

// A player lost halfway through a cycle: the count is met at once instead of never, and the game
// server's notice starts the cycle afresh.
TEST_F(SnapshotBuilderTest, ALostPlayerEndsTheForcedFullCycleInsteadOfMakingEverySnapshotFull)
{
    Populate(2);
    builder.RestartTimer();
    Answer(-1);
    clock.StepSeconds(11.0);
    // The first of two forced full snapshots; one is still owed when the player goes.
    EXPECT_EQ(Answer(0, 2)[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    EXPECT_EQ(builder.GetForcedFullCount(), 1);
    // This one takes the count to 2 with a single player left. The cycle ends because passing the
    // number of players is enough; a test for equality would never be met.
    EXPECT_EQ(Answer(1, 1)[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    EXPECT_EQ(builder.GetForcedFullCount(), 0);
    // Sequence 2 was the last one built, so each of these acknowledges the newest.
    for (int ack = 2; ack < 6; ++ack)
        EXPECT_EQ(Answer(ack, 1)[0].frame.kind, Kind("FLAG_DELTA_UPDATE")) << ack;

    clock.StepSeconds(11.0);
    EXPECT_EQ(Answer(6, 2)[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
    // The period restarts along with the count. With only the count cleared, the 11 seconds would
    // still be over and the next answer full.
    builder.RestartForcedFullCycle();
    EXPECT_EQ(builder.GetForcedFullCount(), 0);
    EXPECT_EQ(Answer(7, 1)[0].frame.kind, Kind("FLAG_DELTA_UPDATE"));
}

// The parts of a snapshot: heroes count toward them but do not shift the objects.
struct PartsCase {
    const char* name;
    int heroes;
    int objects;
    std::vector<std::int32_t> objectCounts;  // as each part writes it
};

// The number of parts is heroes plus objects over 20, rounded up and at least one, while objects
// are cut at multiples of 20 whatever the heroes. So 2 + 19 = 21 records make two parts, and the
// second writes what remains past 20: 19 - 20 = -1, which a reader must take as no records.
const PartsCase kPartsCases[] = {
    {"2 heroes and 35 objects", 2, 35, {20, 15}},
    {"2 heroes and 19 objects: a part for the heroes' sake", 2, 19, {19, -1}},
    {"2 heroes and 18 objects", 2, 18, {18}},
    {"no heroes and 40 objects", 0, 40, {20, 20}},
    {"2 heroes alone", 2, 0, {0}},
    {"an empty world still goes out", 0, 0, {0}},
};

TEST_F(SnapshotBuilderTest, PartsHoldTwentyObjectsAndTheFirstEveryHero)
{
    for (const PartsCase& c : kPartsCases) {
        // Made by hand, so neither world nor ring takes part.
        GameStateSnapshot snapshot;
        snapshot.SetId(7);
        for (int i = 0; i < c.heroes; ++i)
            snapshot.AddHeroState(HeroState());
        for (int i = 0; i < c.objects; ++i) {
            ObjectState record;
            // Ids count up from 10, so one running number can check order, gaps and repeats across
            // the parts.
            record.SetObjectId(10 + i);
            snapshot.AddObjectState(record);
        }
        const std::vector<ReadPart> parts = ReadBack(SnapshotBuilder::BuildPackets(snapshot, Kind("FLAG_DELTA_UPDATE")));
        ASSERT_EQ(parts.size(), c.objectCounts.size()) << c.name;
        int next = 10;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Parts are numbered from 1.
            EXPECT_EQ(parts[i].frame.part, static_cast<std::int8_t>(i + 1)) << c.name;
            EXPECT_EQ(parts[i].frame.partCount, static_cast<std::int8_t>(parts.size())) << c.name;
            EXPECT_EQ(parts[i].frame.sequence, 7u) << c.name;
            EXPECT_EQ(parts[i].frame.kind, Kind("FLAG_DELTA_UPDATE")) << c.name;
            EXPECT_EQ(parts[i].heroCount, i == 0 ? c.heroes : 0) << c.name;
            EXPECT_EQ(parts[i].objectCount, c.objectCounts[i]) << c.name;
            for (const ObjectState& record : parts[i].objects)
                EXPECT_EQ(record.GetObjectId(), next++) << c.name;
            // Reading all that a part counts must not run past its bits, not even where it writes
            // -1.
            EXPECT_FALSE(parts[i].frame.records.IsExhausted()) << c.name;
        }
        // Without this, objects missing at the end would go unnoticed.
        EXPECT_EQ(next, 10 + c.objects) << c.name;
    }
}

// Records of the largest codes (every field 38 bits): two heroes and 20 objects overflow one
// message, so the first part takes 19 and the rest follow, rather than a part sent short.
TEST_F(SnapshotBuilderTest, APartTooLargeForAMessageIsCutFurther)
{
    auto extreme = [](ObjectState& record, int id) {
        // Its bit pattern is the int INT_MIN + 1, a 32-bit code.
        const float big = -std::numeric_limits<float>::denorm_min();
        // Thirteen fields of 6 + 32 bits make 494 bits an object, and a hero's sixteen make 608.
        // Two heroes and 20 objects come to 1216 + 9880 = 11096 bits, or 1387 bytes before the
        // frame; with 19 objects it is 1326.
        record.Set(id, 0x80000000u, INT_MIN, INT_MIN, INT_MIN, INT_MIN, big, big, big, big, big, big, big);
    };
    GameStateSnapshot snapshot;
    snapshot.SetId(3);
    for (int i = 0; i < 2; ++i) {
        HeroState hero;
        extreme(hero, INT_MIN + i);
        hero.SetEnergy(-std::numeric_limits<float>::denorm_min());
        hero.SetCarriedPowerCells(INT_MIN);
        hero.SetExperience(INT_MIN);
        snapshot.AddHeroState(hero);
    }
    // The 47 records ask for three parts. The object that the first part cannot take moves on to
    // the next, giving 19 + 20 + 6 = 45, where cuts at fixed multiples of 20 would give 20, 20 and
    // 5.
    for (int i = 0; i < 45; ++i) {
        ObjectState record;
        extreme(record, INT_MIN + 2 + i);
        snapshot.AddObjectState(record);
    }
    const std::vector<tessel::PacketBuffer> payloads = SnapshotBuilder::BuildPackets(snapshot, Kind("FLAG_OVERWRITE_UPDATE"));
    const std::vector<ReadPart> parts = ReadBack(payloads);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].objectCount, 19);
    EXPECT_EQ(parts[1].objectCount, 20);
    EXPECT_EQ(parts[2].objectCount, 6);
    // Object ids follow the two hero ids. The running id shows that the shorter first part neither
    // skips nor repeats one.
    std::int32_t next = INT_MIN + 2;
    for (const ReadPart& part : parts) {
        EXPECT_LE(part.payloadSize, tessel::PacketBuffer::kCapacity);
        EXPECT_FALSE(part.frame.records.IsExhausted());
        EXPECT_EQ(part.frame.partCount, static_cast<std::int8_t>(parts.size()));
        EXPECT_LE(part.objectCount, 20);
        // The count is what the part writes, the size is what was read from it.
        EXPECT_EQ(part.objects.size(), static_cast<std::size_t>(part.objectCount));
        for (const ObjectState& record : part.objects)
            EXPECT_EQ(record.GetObjectId(), next++);
    }
    EXPECT_EQ(next, INT_MIN + 47);
    ASSERT_EQ(parts[0].heroes.size(), 2u);
    // A hero writes its experience last, so a second hero cut short would show here.
    EXPECT_EQ(parts[0].heroes[1].GetExperience(), INT_MIN);
}

}  // namespace
