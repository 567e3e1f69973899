// The server's GAMESTATE_UPDATE over loopback: the match's first snapshot to every player, each
// acknowledgement answered to its sender alone, and the hero reports it takes or refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MatchLink.h"
#include "SnapshotTestKit.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/GameStateReport.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/ServerGameStateUpdate.h"
#include "world/WorldFixture.h"

using math::Vector3;
using snapshottest::Kind;
using snapshottest::LinkedClient;
using snapshottest::ReadBack;
using snapshottest::ReadPart;

namespace {

// Two heroes and 25 units, ids 0 to 26, stand in the server's world, and two clients are joined
// before the session starts. Client 0 plays hero 0 at x -20 and client 1 hero 1 at x 20; the units
// alternate between the players.
class ServerGameStateUpdateTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        hero0 = AddHero(0, Vector3(-20, 0, 0), 0);
        hero1 = AddHero(1, Vector3(20, 0, 0), 1);
        for (int i = 0; i < 25; ++i)
            AddUnit("CLASS_MELEE_UNIT", i % 2, Vector3(float(i), 0, 10), 2 + i);
        link = std::make_unique<snapshottest::Loopback>();
        link->Join();
        link->Join();
        session.Init();
    }
    void TearDown() override
    {
        // The session uses the server connection that the link destroys, so it stops first.
        session.Stop();
        link.reset();
        WorldFixture::TearDown();
    }

    // The snapshot parts a client received so far.
    std::vector<ReadPart> Parts(LinkedClient& client)
    {
        // Reads the client's whole packet history anew on each call, so counts are totals since
        // the start and an unchanged count means that nothing more came.
        std::vector<ReadPart> parts;
        for (const tessel::Packet& packet : client.arrived) {
            if (packet.GetType() == static_cast<std::uint8_t>(MessageIdOf("GAMESTATE_UPDATE")))
                parts.push_back(snapshottest::ReadBack(packet.Payload()));
        }
        return parts;
    }

    // True once the client has every part of the snapshot of that sequence.
    bool HasSnapshot(LinkedClient& client, std::uint32_t sequence)
    {
        for (const ReadPart& part : Parts(client)) {
            // The last part is sent after the others, so its arrival stands for the complete
            // snapshot.
            if (part.frame.sequence == sequence && part.frame.IsLast())
                return true;
        }
        return false;
    }
    // The first part of the snapshot of that sequence.
    ReadPart FirstPart(LinkedClient& client, std::uint32_t sequence)
    {
        for (const ReadPart& part : Parts(client)) {
            if (part.frame.sequence == sequence && part.frame.part == 1)
                return part;
        }
        // Marks the test as failed without ending it; the caller goes on with an empty part.
        ADD_FAILURE() << "no snapshot " << sequence;
        return ReadPart();
    }

    // An acceptable report whose values all differ from the heroes' starting state, so a test can
    // tell whether it was taken. The refusal cases overwrite single fields of it.
    GameStateReport Report(std::int32_t acknowledged, std::int32_t heroId)
    {
        GameStateReport report;
        report.lastSequence = acknowledged;
        report.heroId = heroId;
        report.x = 7.5f;
        report.z = -3.0f;
        report.facingX = 0.0f;
        report.facingZ = -1.0f;
        report.animation = 1;
        return report;
    }

    // Sends the first snapshot and lets both clients receive it.
    void Start()
    {
        // A failed ASSERT here returns from Start alone; the calling test is marked failed but
        // carries on.
        ASSERT_TRUE(session.SendFirstSnapshot());
        ASSERT_TRUE(link->Pump(session, [&] { return Parts(link->Client(0)).size() == 2 && Parts(link->Client(1)).size() == 2; }));
    }

    HeroUnit* hero0 = nullptr;
    HeroUnit* hero1 = nullptr;
    std::unique_ptr<snapshottest::Loopback> link;
    snapshottest::MatchSession session;
};

// The 27 records fill two parts for each client, all under sequence 0. Asking again, through the
// kind or through the session, must neither send more nor advance the sequence.
TEST_F(ServerGameStateUpdateTest, TheFirstSnapshotGoesToEveryPlayerOnce)
{
    Start();
    for (std::size_t client = 0; client < 2; ++client) {
        const std::vector<ReadPart> parts = Parts(link->Client(client));
        EXPECT_EQ(parts[0].frame.sequence, 0u);
        EXPECT_EQ(parts[0].frame.kind, Kind("FLAG_OVERWRITE_UPDATE"));
        EXPECT_EQ(parts[0].frame.partCount, 2);
        EXPECT_EQ(parts[1].frame.part, 2);
        EXPECT_EQ(parts[0].heroes.size(), 2u);
        EXPECT_EQ(parts[0].objects.size() + parts[1].objects.size(), 25u);
    }
    EXPECT_TRUE(session.Kind().IsFirstSent());
    EXPECT_FALSE(session.Kind().Send());
    session.SendFirstSnapshot();
    // An absence is being checked, so anything wrongly sent gets time to arrive before the parts
    // are counted.
    link->Settle(session);
    EXPECT_EQ(Parts(link->Client(0)).size(), 2u);
    EXPECT_EQ(session.Kind().GetBuilder().GetSequence(), 0);
}

// Client 1 acknowledges sequence 0 and gets sequence 1 as a difference, while client 0, which has
// not answered, stays at its two parts.
TEST_F(ServerGameStateUpdateTest, AnAcknowledgementIsAnsweredToItsSenderAlone)
{
    Start();
    link->Client(1).SendReport(Report(0, 1));
    ASSERT_TRUE(link->Pump(session, [&] { return HasSnapshot(link->Client(1), 1); }));
    EXPECT_EQ(FirstPart(link->Client(1), 1).frame.kind, Kind("FLAG_DELTA_UPDATE"));
    link->Settle(session);
    EXPECT_EQ(Parts(link->Client(0)).size(), 2u);
}

// A report with -1 acknowledges nothing: no snapshot is built, the sequence stays at 0, and the
// hero data that came along is ignored too.
TEST_F(ServerGameStateUpdateTest, NoAcknowledgementGetsNoSnapshot)
{
    Start();
    link->Client(0).SendReport(Report(-1, 0));
    link->Settle(session);
    EXPECT_EQ(Parts(link->Client(0)).size(), 2u);
    EXPECT_EQ(session.Kind().GetBuilder().GetSequence(), 0);
    EXPECT_EQ(hero0->GetPositionX(), -20.0f) << "nor is its report taken";
}

// The report is applied before the answering snapshot is built, so the player finds its own
// movement in the very next difference.
TEST_F(ServerGameStateUpdateTest, ThePlayersOwnHeroTakesItsReport)
{
    Start();
    link->Client(0).SendReport(Report(0, 0));
    ASSERT_TRUE(link->Pump(session, [&] { return HasSnapshot(link->Client(0), 1); }));
    EXPECT_EQ(hero0->GetPositionX(), 7.5f);
    EXPECT_EQ(hero0->GetPositionZ(), -3.0f);
    EXPECT_FLOAT_EQ(hero0->GetRenderNode()->GetTransform().GetLook().z, -1.0f);
    EXPECT_EQ(hero0->GetAnimation(), 1);
    // The snapshot answering it already says so.
    const ReadPart answer = FirstPart(link->Client(0), 1);
    ASSERT_EQ(answer.heroes.size(), 1u) << "the other hero did not change";
    EXPECT_EQ(answer.heroes[0].GetObjectId(), 0);
    // A difference carries the change and not the place: from -20 to 7.5 is 27.5.
    EXPECT_EQ(answer.heroes[0].GetPositionX(), 27.5f);
}

// Reports the server refuses; each still gets its snapshot.
struct RefusedCase {
    const char* name;
    // Client 0 sends each of these reports, so just id 0 would name a hero of its own.
    std::int32_t heroId;
    float x;
    float facingX;
    float facingZ;
    std::int32_t animation;
};

// Each row spoils one thing and keeps the rest acceptable, so a refusal can be put down to that
// one value. The first three are wrong in the id, the others in position, facing or animation.
const RefusedCase kRefusedCases[] = {
    {"the other player's hero", 1, 7.5f, 0.0f, -1.0f, 1},
    {"a unit", 2, 7.5f, 0.0f, -1.0f, 1},
    {"an id that names nothing", 99, 7.5f, 0.0f, -1.0f, 1},
    {"a position that is not a number", 0, std::numeric_limits<float>::quiet_NaN(), 0.0f, -1.0f, 1},
    {"an infinite position", 0, std::numeric_limits<float>::infinity(), 0.0f, -1.0f, 1},
    {"an infinite facing", 0, 7.5f, -std::numeric_limits<float>::infinity(), 0.0f, 1},
    {"a facing of no length", 0, 7.5f, 0.0f, 0.0f, 1},
    {"an animation past death", 0, 7.5f, 0.0f, -1.0f, 4 + 1000},
    {"a negative animation", 0, 7.5f, 0.0f, -1.0f, -2},
};

TEST_F(ServerGameStateUpdateTest, ReportsNoHonestClientSendsAreNotTaken)
{
    Start();
    std::int32_t acknowledged = 0;
    for (const RefusedCase& c : kRefusedCases) {
        // Each case acknowledges the snapshot the previous one was answered with: the first sends
        // 0 and waits for 1, the ninth sends 8 and waits for 9. A refused report therefore still
        // keeps the exchange going.
        GameStateReport report = Report(acknowledged++, c.heroId);
        report.x = c.x;
        report.facingX = c.facingX;
        report.facingZ = c.facingZ;
        report.animation = c.animation;
        link->Client(0).SendReport(report);
        const auto answer = static_cast<std::uint32_t>(acknowledged);
        ASSERT_TRUE(link->Pump(session, [&] { return HasSnapshot(link->Client(0), answer); })) << c.name;
        // Both heroes are checked, as a report naming the wrong one could have moved either. They
        // started at -20 and 20, so the absolute value covers both, and they still face along
        // positive z where the reports mostly say -1.
        for (const HeroUnit* hero : {hero0, hero1}) {
            EXPECT_EQ(std::fabs(hero->GetPositionX()), 20.0f) << c.name;
            EXPECT_FLOAT_EQ(hero->GetRenderNode()->GetTransform().GetLook().z, 1.0f) << c.name;
            EXPECT_NE(hero->GetAnimation(), 1) << c.name;
        }
        // Unit 2 is the one a case names as its hero; it was placed at x 0 and must still be
        // there.
        EXPECT_EQ(World().AccessObject(2)->GetPositionX(), 0.0f) << c.name;
    }
}

// This value lies outside the playing animations but is allowed, unlike the -2 refused above. The
// new position shows that the report as a whole was taken.
TEST_F(ServerGameStateUpdateTest, AHeroWithNoAnimationYetMayReportSo)
{
    Start();
    GameStateReport report = Report(0, 0);
    report.animation = Enum("NO_ANIMATION");
    link->Client(0).SendReport(report);
    ASSERT_TRUE(link->Pump(session, [&] { return HasSnapshot(link->Client(0), 1); }));
    EXPECT_EQ(hero0->GetPositionX(), 7.5f);
}

}  // namespace
