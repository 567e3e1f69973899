// The client's GAMESTATE_UPDATE: parts collected until the last, full and difference snapshots
// merged into the stored states and applied to the client's world, the reply, and what it makes
// of records and counts no honest server sends.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "MatchLink.h"
#include "SnapshotTestKit.h"
#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/GameStatePart.h"
#include "gravelmarch/Protocol/GameStateReport.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/SnapshotBuilder.h"
#include "tests/support/WaitUntil.h"
#include "world/WorldFixture.h"

using math::Vector3;
using snapshottest::Flag;
using snapshottest::Kind;

namespace {

// The tests play the server: they build snapshot parts and dispatch them straight into the
// client's handler, without sending them over the link. The replies do travel the real loopback
// connection and are read back on the server side, so a test sees both the client's world and what
// the client answered.
class GameStateUpdateTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Hero records for player 0 now count as the local player's, which the test of the local
        // hero's kept place relies on.
        SetLocalPlayer(0);
        link = std::make_unique<snapshottest::Loopback>();
        client = &link->Join();
        auto kind = std::make_unique<GameStateUpdate>(&session);
        kind->SetConnection(&client->connection);
        // The handler takes ownership; update is a borrowed pointer that stays valid until the
        // link, and the client in it, is destroyed.
        update = client->handler.Register(std::move(kind));
    }
    void TearDown() override
    {
        // The client's handler holds a kind that points at the session and works on the world, so
        // the link goes before the base fixture tears the world down. From here on client and
        // update dangle.
        link.reset();
        // One test defines this global in the shared Lua state; left set, it would change how the
        // full snapshots of later tests are applied.
        RunLua("FLAG_ORVERWRITE_UPDATE = nil");
        WorldFixture::TearDown();
    }

    // A part as it arrives: the message's wire image parsed.
    tessel::Packet PartPacket(const tessel::PacketBuffer& payload)
    {
        // Serialising and parsing again gives the handler a packet built from wire bytes, so
        // header and length are exercised as on a real receive.
        tessel::Packet sent;
        sent.SetType(static_cast<std::uint8_t>(MessageIdOf("GAMESTATE_UPDATE")));
        sent.SetPayload(payload);
        const std::uint8_t* image = sent.Serialize();
        tessel::Packet arrived;
        EXPECT_TRUE(arrived.Parse(image, sent.GetWireLength()));
        return arrived;
    }

    // Dispatches the parts in the order given. A test may pass some of a snapshot's parts now and
    // the rest later, as the kind keeps its collection between calls.
    void Deliver(const std::vector<tessel::PacketBuffer>& parts)
    {
        for (const tessel::PacketBuffer& part : parts) {
            tessel::Packet packet = PartPacket(part);
            client->handler.Dispatch(packet);
        }
    }

    // Splits the snapshot as the server would, so one call may dispatch several parts; the kind is
    // looked up by its script name.
    void Deliver(const GameStateSnapshot& snapshot, const char* kind)
    {
        Deliver(SnapshotBuilder::BuildPackets(snapshot, Kind(kind)));
    }

    // The replies that reached the server, once there are at least `count` of them.
    const std::vector<GameStateReport>& Replies(std::size_t count = 1)
    {
        // Replies pile up in the fixture across calls, so count is the total since the test began,
        // not the number of new ones. If the wait runs out, the shorter list is returned and the
        // caller's size check fails.
        testsupport::WaitUntil([&] {
            tessel::PacketList list;
            link->Server().ReceiveFromPeer(0, list);
            for (tessel::Packet& packet : list) {
                replySizes.push_back(packet.Payload().GetSize());
                replies.push_back(GameStateReport::Read(packet.Payload()));
            }
            return replies.size() >= count;
        });
        return replies;
    }

    // A whole unit record of player 1 with values the tests compare later: speed 2, z 4, facing
    // (0, 1) and a movement target one to the right of x. Unit(5, flag, 30, 3.0f), for example,
    // stands at (3, 4) and heads for (4, 5).
    static ObjectState Unit(int id, int flag, int health, float x, int animation = 1, int target = -1)
    {
        ObjectState record;
        record.Set(id, ObjectState::Pack(flag, Enum("ZOMBIE_BRAWLER"), 1, 0), 1, animation, health, target, 2.0f, x, 4.0f,
                   0.0f, 1.0f, x + 1.0f, 5.0f);
        return record;
    }

    // The hero type follows the player, and the record faces along x at z 0. Energy 40, 2 power
    // cells and 30 experience are the values a test finds on the hero unless it overrides them.
    static HeroState Hero(int id, int player, int flag, int health, float x)
    {
        HeroState record;
        record.Set(id, ObjectState::Pack(flag, Enum(player == 0 ? "ROBOT_QUADE" : "ZOMBIE_KAI"), player, 0), 1, 1,
                   health, -1, 0.0f, x, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        record.SetEnergy(40.0f);
        record.SetCarriedPowerCells(2);
        record.SetExperience(30);
        return record;
    }

    // Records are added in the order passed; the tests list them by ascending id.
    GameStateSnapshot Snapshot(int sequence, std::vector<HeroState> heroes, std::vector<ObjectState> objects)
    {
        GameStateSnapshot snapshot;
        snapshot.SetId(sequence);
        for (const HeroState& hero : heroes)
            snapshot.AddHeroState(hero);
        for (const ObjectState& object : objects)
            snapshot.AddObjectState(object);
        return snapshot;
    }

    // Declared before link so that it is destroyed after it, since the registered kind keeps a
    // pointer to it.
    snapshottest::HeroSession session;
    std::unique_ptr<snapshottest::Loopback> link;
    snapshottest::LinkedClient* client = nullptr;
    GameStateUpdate* update = nullptr;
    std::vector<GameStateReport> replies;
    // Payload sizes in bytes, index for index with replies; they show whether the hero's fields
    // were sent or left out.
    std::vector<std::uint32_t> replySizes;
};

// The 47 records need three parts: the first two bring 42 and the third the remaining 5. Until
// that third part the world must stay empty, although the sequence is already noted from the
// earlier parts.
TEST_F(GameStateUpdateTest, NothingIsAppliedBeforeTheLastPartAndOneReplyFollowsIt)
{
    std::vector<ObjectState> units;
    for (int i = 0; i < 45; ++i)
        units.push_back(Unit(2 + i, Flag("FLAG_CREATE_UNIT"), 50, float(i)));
    const std::vector<tessel::PacketBuffer> parts = SnapshotBuilder::BuildPackets(
        Snapshot(12, {Hero(0, 0, Flag("FLAG_CREATE_UNIT"), 100, 1.0f), Hero(1, 1, Flag("FLAG_CREATE_UNIT"), 100, 9.0f)},
                 units),
        Kind("FLAG_OVERWRITE_UPDATE"));
    ASSERT_EQ(parts.size(), 3u);
    Deliver({parts[0], parts[1]});
    EXPECT_TRUE(World().GetObjects().empty());
    EXPECT_EQ(update->GetCollecting().GetRecordCount(), 42u);
    EXPECT_EQ(update->GetLastSequence(), 12);
    // Gives a reply sent too early time to cross the loopback; without the pause the check for
    // none could pass merely because it looked too soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    tessel::PacketList none;
    link->Server().ReceiveFromPeer(0, none);
    EXPECT_TRUE(none.empty());

    Deliver({parts[2]});
    EXPECT_EQ(World().GetObjects().size(), 47u);
    EXPECT_EQ(World().GetHeroes().size(), 2u);
    // Applying the snapshot empties the collection for the next one. The stored object states
    // count 45, not 47, because the two heroes are not among them.
    EXPECT_EQ(update->GetCollecting().GetRecordCount(), 0u);
    EXPECT_EQ(update->GetStoredObjectStates().size(), 45u);
    ASSERT_EQ(Replies().size(), 1u);
    EXPECT_EQ(replies[0].lastSequence, 12);
}

// Follows one unit through three full snapshots: made from its record, then moved and hurt, then
// killed by health 0. The pointer taken after the first snapshot is used to the end, which works
// because later records for a known id change the same object.
TEST_F(GameStateUpdateTest, AppliedRecordsPlaceOwnAndFollowTheirObjects)
{
    Deliver(Snapshot(0, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f, 1, 9)}), "FLAG_OVERWRITE_UPDATE");
    IBaseObject* unit = World().AccessObject(5);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetObjectType(), Enum("ZOMBIE_BRAWLER"));
    EXPECT_EQ(unit->GetPlayerID(), 1);
    EXPECT_EQ(unit->GetPositionX(), 3.0f);
    EXPECT_EQ(unit->GetPositionZ(), 4.0f);
    EXPECT_EQ(unit->GetTargetID(), 9);
    EXPECT_EQ(unit->GetCurrentSpeed(), 2.0f);
    EXPECT_EQ(unit->GetTargetPosX(), 4.0f);
    EXPECT_EQ(unit->GetCurrentHealth(), 30) << "not made whole";
    EXPECT_FALSE(unit->IsSelectable()) << "another player's unit";

    // No create flag this time. Health falls from 30 to 20, and it is this drop that must raise
    // the damaged flag.
    ObjectState moved = Unit(5, Flag("NO_FLAG"), 20, 6.0f, 1, 9);
    moved.SetFacingX(1.0f);
    moved.SetFacingZ(0.0f);
    Deliver(Snapshot(1, {}, {moved}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().AccessObject(5), unit) << "merged, not made again";
    EXPECT_EQ(unit->GetPositionX(), 6.0f);
    EXPECT_FLOAT_EQ(unit->GetAtVector().x, 1.0f);
    EXPECT_EQ(unit->GetCurrentHealth(), 20);
    EXPECT_TRUE(unit->TakeDamagedFlag());

    ObjectState dead = moved;
    dead.SetHealth(0);
    Deliver(Snapshot(2, {}, {dead}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_FALSE(unit->IsAlive());
}

// Differences are relative to the last state received, so the client's own movement must not leak
// into the sum: stored x 3 plus 2 gives 5, where adding to the moved object would give 102. Health
// goes from 30 to 20 by a change of -10, and the sum becomes the new stored state.
TEST_F(GameStateUpdateTest, ADifferenceAddsToTheStoredStateNotToTheObject)
{
    Deliver(Snapshot(0, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}), "FLAG_OVERWRITE_UPDATE");
    // The client's own movement since then does not count.
    World().AccessObject(5)->SetNodePosition(Vector3(100, 0, 100));
    // Id and packed word are given whole; animation, target, speed and the remaining numbers are
    // changes, so 0 leaves them as they were.
    ObjectState difference;
    difference.Set(5, ObjectState::Pack(Flag("FLAG_CREATE_UNIT"), Enum("ZOMBIE_BRAWLER"), 1, 0), 1, 0, -10, 0, 0.0f,
                   2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Deliver(Snapshot(1, {}, {difference}), "FLAG_DELTA_UPDATE");
    EXPECT_EQ(World().AccessObject(5)->GetPositionX(), 5.0f);
    EXPECT_EQ(World().AccessObject(5)->GetCurrentHealth(), 20);
    EXPECT_EQ(update->GetStoredObjectStates().at(5).GetHealth(), 20);
}

// An object made since the acknowledged snapshot comes in a difference as a whole record: taken
// as it stands, not added to a default record (whose animation and target are -1).
TEST_F(GameStateUpdateTest, AnObjectCreatedInADifferenceArrivesAsItIs)
{
    // An empty full snapshot comes first, so there is a stored state for the difference to build
    // on and id 8 is unknown in it.
    Deliver(Snapshot(0, {}, {}), "FLAG_OVERWRITE_UPDATE");
    Deliver(Snapshot(1, {}, {Unit(8, Flag("FLAG_CREATE_UNIT"), 40, 2.0f, 2, 5)}), "FLAG_DELTA_UPDATE");
    // Added to a default record, the animation would come out as -1 + 2 = 1 and the target as -1 +
    // 5 = 4.
    const ObjectState& stored = update->GetStoredObjectStates().at(8);
    EXPECT_EQ(stored.GetAnimation(), 2);
    EXPECT_EQ(stored.GetTargetId(), 5);
    EXPECT_EQ(stored.GetHealth(), 40);
    ASSERT_NE(World().AccessObject(8), nullptr);
    EXPECT_EQ(World().AccessObject(8)->GetTargetID(), 5);
}

// Unit 6 is not named in the difference and must survive, since silence in a difference means
// unchanged. Unit 5 has to leave both the world and the stored states.
TEST_F(GameStateUpdateTest, ADestroyRecordIsAppliedThenItsStoredStateErased)
{
    Deliver(Snapshot(0, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f), Unit(6, Flag("FLAG_CREATE_UNIT"), 30, 4.0f)}),
            "FLAG_OVERWRITE_UPDATE");
    // Just the id and the flag are filled in; the destroy flag has to win over the default values
    // in the other fields.
    ObjectState destroy;
    destroy.SetObjectId(5);
    destroy.SetPacked(static_cast<std::uint32_t>(Flag("FLAG_DESTROY_UNIT")));
    Deliver(Snapshot(1, {}, {destroy}), "FLAG_DELTA_UPDATE");
    EXPECT_EQ(World().AccessObject(5), nullptr);
    EXPECT_NE(World().AccessObject(6), nullptr);
    EXPECT_EQ(update->GetStoredObjectStates().count(5), 0u);
    ASSERT_EQ(World().GetDestroyedIds().size(), 1u);
    EXPECT_EQ(World().GetDestroyedIds()[0], 5);
}

// In a full snapshot silence means gone, the opposite of a difference. Of units 3, 5 and 9 the
// second snapshot names 5 alone, so both a gap before a record and the tail after the last one
// have to be swept.
TEST_F(GameStateUpdateTest, AFullSnapshotRemovesEveryObjectItDoesNotName)
{
    Deliver(Snapshot(0, {Hero(0, 0, Flag("FLAG_CREATE_UNIT"), 100, 1.0f)},
                     {Unit(3, Flag("FLAG_CREATE_UNIT"), 30, 3.0f), Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f),
                      Unit(9, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}),
            "FLAG_OVERWRITE_UPDATE");
    ASSERT_EQ(World().GetObjects().size(), 4u);
    // 3 went between two records, 9 after the last.
    Deliver(Snapshot(1, {}, {Unit(5, Flag("NO_FLAG"), 30, 3.0f)}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().AccessObject(3), nullptr);
    EXPECT_EQ(World().AccessObject(9), nullptr);
    EXPECT_NE(World().AccessObject(5), nullptr);
    EXPECT_NE(World().AccessObject(0), nullptr) << "heroes are passed over";
    // An empty world empties the client's, its heroes aside; and the reply still goes out.
    Deliver(Snapshot(2, {}, {}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().GetObjects().size(), 1u);
    ASSERT_EQ(Replies(3).size(), 3u);
    EXPECT_EQ(replies[2].lastSequence, 2);
}

// The client moves its own hero itself, so the server's position must not pull it back, while
// energy, power cells, experience and health come from the server. The other player's hero follows
// its record in place and animation as well.
TEST_F(GameStateUpdateTest, TheLocalHeroKeepsItsPlaceAndTakesWhatTheServerKeeps)
{
    Deliver(Snapshot(0, {Hero(0, 0, Flag("FLAG_CREATE_UNIT"), 100, 1.0f), Hero(1, 1, Flag("FLAG_CREATE_UNIT"), 100, 9.0f)},
                     {}),
            "FLAG_OVERWRITE_UPDATE");
    auto* mine = dynamic_cast<HeroUnit*>(World().AccessObject(0));
    auto* theirs = dynamic_cast<HeroUnit*>(World().AccessObject(1));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // Stands for the player's own movement. The record still says x 1, so finding 50 after the
    // snapshot shows that the position was left alone.
    mine->SetNodePosition(Vector3(50, 0, 50));
    HeroState myRecord = Hero(0, 0, Flag("NO_FLAG"), 80, 1.0f);
    myRecord.SetEnergy(12.0f);
    // Health 0 arrives together with a new position and animation, and all three must take effect:
    // dying does not cut the rest of the record short.
    HeroState theirRecord = Hero(1, 1, Flag("NO_FLAG"), 0, 11.0f);
    theirRecord.SetAnimation(3);
    Deliver(Snapshot(1, {myRecord, theirRecord}, {}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(mine->GetPositionX(), 50.0f);
    EXPECT_EQ(mine->GetEnergy(), 12.0f);
    EXPECT_EQ(mine->GetNumPowerCells(), 2);
    EXPECT_EQ(mine->GetExperience(), 30);
    EXPECT_EQ(mine->GetCurrentHealth(), 80);
    EXPECT_EQ(theirs->GetPositionX(), 11.0f);
    EXPECT_EQ(theirs->GetAnimation(), 3);
    EXPECT_FALSE(theirs->IsAlive()) << "health 0 kills it";
    theirRecord.SetHealth(70);
    Deliver(Snapshot(2, {myRecord, theirRecord}, {}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_TRUE(theirs->IsAlive()) << "health again revives it";
}

// A reply without a hero is two four-byte numbers, the sequence and -1, hence 8 bytes. With a
// hero, x, z, the two facing values and the animation follow, five more of four bytes each, hence
// 28.
TEST_F(GameStateUpdateTest, TheReplyCarriesTheHeroOrJustMinusOne)
{
    Deliver(Snapshot(4, {Hero(0, 0, Flag("FLAG_CREATE_UNIT"), 100, 1.0f)}, {}), "FLAG_OVERWRITE_UPDATE");
    ASSERT_EQ(Replies(1).size(), 1u);
    EXPECT_EQ(replies[0].lastSequence, 4);
    EXPECT_EQ(replies[0].heroId, -1) << "no hero assigned yet";
    EXPECT_EQ(replySizes[0], 8u);

    session.heroId = 0;
    IBaseObject* hero = World().AccessObject(0);
    ASSERT_NE(hero, nullptr);
    hero->SetNodePosition(Vector3(3, 0, -6));
    hero->SetFacing(Vector3(-1, 0, 0));
    hero->SetAnimation(2);
    // An empty difference changes nothing in the world, so the reply must show the hero exactly as
    // it was placed above.
    Deliver(Snapshot(5, {}, {}), "FLAG_DELTA_UPDATE");
    ASSERT_EQ(Replies(2).size(), 2u);
    EXPECT_EQ(replySizes[1], 28u);
    EXPECT_EQ(replies[1].lastSequence, 5);
    EXPECT_EQ(replies[1].heroId, 0);
    EXPECT_EQ(replies[1].x, 3.0f);
    EXPECT_EQ(replies[1].z, -6.0f);
    EXPECT_FLOAT_EQ(replies[1].facingX, -1.0f);
    EXPECT_EQ(replies[1].animation, 2);

    // A session may hold an id whose object is not in the world; the reply then takes the short
    // form instead of reading from a null object.
    session.heroId = 7;
    Deliver(Snapshot(6, {}, {}), "FLAG_DELTA_UPDATE");
    ASSERT_EQ(Replies(3).size(), 3u);
    EXPECT_EQ(replies[2].heroId, -1) << "a hero id naming no object";
    EXPECT_EQ(replySizes[2], 8u);
}

// Execute is called directly so that its result can be checked. Besides applying nothing, it must
// not note the sequence, which stays at its initial -1.
TEST_F(GameStateUpdateTest, WithoutItsSessionTheKindDoesNothing)
{
    update->SetGame(nullptr);
    const std::vector<tessel::PacketBuffer> parts =
        SnapshotBuilder::BuildPackets(Snapshot(3, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}), Kind("FLAG_OVERWRITE_UPDATE"));
    tessel::Packet packet = PartPacket(parts[0]);
    EXPECT_FALSE(update->Execute(packet));
    EXPECT_FALSE(update->Send());
    EXPECT_EQ(World().AccessObject(5), nullptr);
    EXPECT_EQ(update->GetLastSequence(), -1);
}

// The parts are still collected, counted as received and dropped, and the sequence is
// acknowledged, so the server gets an answer even for a kind the client cannot apply.
TEST_F(GameStateUpdateTest, AnUnknownKindAppliesNothingButIsStillAnswered)
{
    Deliver(SnapshotBuilder::BuildPackets(Snapshot(3, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}), 99));
    EXPECT_EQ(World().AccessObject(5), nullptr);
    EXPECT_TRUE(update->GetStoredObjectStates().empty());
    EXPECT_EQ(update->GetCollecting().GetRecordCount(), 0u);
    ASSERT_EQ(Replies(1).size(), 1u);
    EXPECT_EQ(replies[0].lastSequence, 3);
}

// While the global is nil, a full snapshot merges into the world and the unit keeps its address.
// Once it is defined, a snapshot of that kind starts from an empty world and empty stored states.
TEST_F(GameStateUpdateTest, AClearingKindEmptiesTheWorldFirstOnlyWhenTheScriptsDefineIt)
{
    Deliver(Snapshot(0, {}, {Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}), "FLAG_OVERWRITE_UPDATE");
    IBaseObject* unit = World().AccessObject(5);
    Deliver(Snapshot(1, {}, {Unit(5, Flag("NO_FLAG"), 30, 3.0f)}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().AccessObject(5), unit) << "merged into the world";
    // Giving the global the overwrite kind's own value makes the next ordinary full snapshot count
    // as the clearing kind.
    RunLua("FLAG_ORVERWRITE_UPDATE = FLAG_OVERWRITE_UPDATE");
    // Unit 6 carries no create flag, yet it must appear: a record whose id has no object makes
    // one.
    Deliver(Snapshot(2, {}, {Unit(6, Flag("NO_FLAG"), 30, 3.0f)}), "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().AccessObject(5), nullptr);
    EXPECT_EQ(update->GetStoredObjectStates().count(5), 0u);
    EXPECT_NE(World().AccessObject(6), nullptr);
}

// Parts no honest server sends: the client reads what the stream holds and nothing it does not.
struct HostilePart {
    const char* name;
    // Written to the stream as it stands, whatever the number of ids below, so that count and
    // records can disagree.
    std::int32_t heroCount;
    std::vector<std::int32_t> heroIds;
    std::int32_t objectCount;
    std::vector<std::int32_t> objectIds;
    std::vector<int> applied;  // object ids in the world afterwards
};

const std::vector<HostilePart>& HostileParts()
{
    // A count that is too high ends where the stream does, one that is too low cuts the records
    // off, and a negative one reads as none. In the second case the reader, still looking for
    // heroes, runs out of data and no units follow. In the last, of four ids just 7 is usable.
    static const std::vector<HostilePart> parts = {
        {"an object count far beyond the records", 1, {0}, INT_MAX, {4, 5}, {4, 5}},
        {"a hero count far beyond the records", INT_MAX, {0}, 0, {}, {}},
        {"a count below the records", 0, {}, 1, {4, 5}, {4}},
        {"negative counts", -5, {}, INT_MIN, {4}, {}},
        {"ids below -1 and at the top", 0, {}, 4, {-5, INT_MIN, INT_MAX, 7}, {7}},
    };
    return parts;
}

TEST_F(GameStateUpdateTest, CountsAndIdsFromTheWireAreBounded)
{
    for (const HostilePart& c : HostileParts()) {
        // The cases share one fixture, so objects of the previous case must not be mistaken for
        // this one's.
        World().ClearAllObjects();
        GameStatePart part;
        part.kind = Kind("FLAG_OVERWRITE_UPDATE");
        part.sequence = 1;
        // The records are written by hand because the snapshot builder would write counts that
        // match them. The order is the reader's: hero count, heroes, object count, objects.
        part.records.WriteInt(c.heroCount);
        for (std::int32_t id : c.heroIds)
            Hero(id, 1, Flag("NO_FLAG"), 100, 1.0f).WriteBits(part.records);
        part.records.WriteInt(c.objectCount);
        for (std::int32_t id : c.objectIds)
            Unit(id, Flag("NO_FLAG"), 30, 3.0f).WriteBits(part.records);
        tessel::PacketBuffer payload;
        part.Write(payload);
        Deliver(std::vector<tessel::PacketBuffer>{payload});
        std::vector<int> ids;
        for (const auto& entry : World().GetObjects()) {
            // Some cases also bring a hero, which the expected lists leave out as they name units
            // alone.
            if (entry.second->GetObjectClass() != Enum("CLASS_HERO_UNIT"))
                ids.push_back(entry.first);
        }
        EXPECT_EQ(ids, c.applied) << c.name;
        // An object accepted under INT_MAX would leave no id after it, as adding one overflows an
        // int.
        EXPECT_LT(World().GetNextId(), INT_MAX) << c.name;
    }
}

// Three objects are announced, but the stream breaks after the first. What was read before the
// break is applied, unit 5 behind it is never reached, and the reply still acknowledges sequence
// 9.
TEST_F(GameStateUpdateTest, ABrokenStreamStopsTheReadingAndIsStillAnswered)
{
    GameStatePart part;
    part.kind = Kind("FLAG_OVERWRITE_UPDATE");
    part.sequence = 9;
    part.records.WriteInt(0);
    part.records.WriteInt(3);
    Unit(4, Flag("NO_FLAG"), 30, 3.0f).WriteBits(part.records);
    part.records.WriteBits(0, 6);  // a code of width 0
    Unit(5, Flag("NO_FLAG"), 30, 3.0f).WriteBits(part.records);
    tessel::PacketBuffer payload;
    part.Write(payload);
    Deliver(std::vector<tessel::PacketBuffer>{payload});
    EXPECT_NE(World().AccessObject(4), nullptr);
    EXPECT_EQ(World().AccessObject(5), nullptr);
    ASSERT_EQ(Replies(1).size(), 1u);
    EXPECT_EQ(replies[0].lastSequence, 9);

    // The part's header by hand: part 1 of 1, the kind, sequence 10, then a blob length of 900
    // with no bytes behind it. The world must stay as it was, unit 4 included.
    tessel::PacketBuffer truncated;
    truncated.WriteByte(1);
    truncated.WriteByte(1);
    truncated.WriteByte(static_cast<std::uint8_t>(Kind("FLAG_DELTA_UPDATE")));
    truncated.WriteInt(10);
    truncated.WriteInt(900);  // a blob longer than the payload
    Deliver(std::vector<tessel::PacketBuffer>{truncated});
    EXPECT_NE(World().AccessObject(4), nullptr);
}

// Scripts that run while records are applied (a death, a creation) may remove any object: what is
// removed is gone, what is left is applied, and nothing freed is touched.
TEST_F(GameStateUpdateTest, ObjectsRemovedWhileASnapshotIsAppliedAreSafe)
{
    Deliver(Snapshot(0, {}, {Unit(4, Flag("FLAG_CREATE_UNIT"), 30, 1.0f), Unit(5, Flag("FLAG_CREATE_UNIT"), 30, 2.0f),
                             Unit(6, Flag("FLAG_CREATE_UNIT"), 30, 3.0f)}),
            "FLAG_OVERWRITE_UPDATE");
    // On a death the script removes unit 6, whose record is still to come, and then the dying unit
    // itself, so both the object being applied and a later one vanish in mid-pass.
    RunLua("StateCombatUnitDeath = { Execute = function(unit) end, Exit = function(unit) end,"
           "  Enter = function(unit) local om = GetObjMgr(); om:RemoveObject(6); om:RemoveObject(unit:GetObjectID()) end }");
    // Health 0 on unit 4 sets the script off. Unit 5 must still move to 2.5, and unit 6, gone by
    // the time its record is reached, is made anew at 3.5.
    Deliver(Snapshot(1, {}, {Unit(4, Flag("NO_FLAG"), 0, 1.0f), Unit(5, Flag("NO_FLAG"), 30, 2.5f),
                             Unit(6, Flag("NO_FLAG"), 30, 3.5f)}),
            "FLAG_OVERWRITE_UPDATE");
    EXPECT_EQ(World().AccessObject(4), nullptr);
    ASSERT_NE(World().AccessObject(5), nullptr);
    EXPECT_EQ(World().AccessObject(5)->GetPositionX(), 2.5f);
    ASSERT_NE(World().AccessObject(6), nullptr) << "made again from its record";
    EXPECT_EQ(World().AccessObject(6)->GetPositionX(), 3.5f);
}

}  // namespace
