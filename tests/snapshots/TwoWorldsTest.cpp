// An authoritative world and a client's world in one process, joined by the real snapshot builder
// and the real client update through packets on loopback, agree after every tick of a scripted
// skirmish: melee units fight and die, the dead leave power cells, a reinforcement arrives, a
// hero collects a cell, an energy node changes hands, and the client's own hero walks about and
// reports where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MatchLink.h"
#include "SecondWorld.h"
#include "SnapshotTestKit.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/StatusManager.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Server/ServerGameStateUpdate.h"
#include "tests/support/WaitUntil.h"
#include "world/WorldFixture.h"

using math::Vector3;
using snapshottest::Kind;
using snapshottest::SecondWorld;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kTicks = 900;
// Differences add up in single precision; full snapshots put them right every 10 seconds.
constexpr float kTolerance = 1e-3f;

// What an object shows, read in one world and compared with the other.
struct Shown {
    int id = -1;
    int objectClass = -1;
    float x = 0, z = 0, facingX = 0, facingZ = 0;
    int health = 0;
    int player = -1;
    int animation = 0;
    int targetId = -1;
    bool alive = true;
    bool canAct = true;
    float speed = 0;
};

Shown Show(const IBaseObject& object)
{
    Shown shown;
    shown.id = object.GetObjectID();
    shown.objectClass = object.GetObjectClass();
    shown.x = object.GetPositionX();
    shown.z = object.GetPositionZ();
    if (const tessel::RenderNode* node = object.GetRenderNode()) {
        shown.facingX = node->GetTransform().GetLook().x;
        shown.facingZ = node->GetTransform().GetLook().z;
    }
    shown.health = object.GetCurrentHealth();
    shown.player = object.GetPlayerID();
    shown.animation = object.GetAnimation();
    shown.targetId = object.GetTargetID();
    shown.alive = object.IsAlive();
    shown.canAct = object.CanAct();
    shown.speed = object.GetCurrentSpeed();
    return shown;
}

class TwoWorldsTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        Statuses().Clear();
        Formations().Clear();
        client = std::make_unique<SecondWorld>(0);
        link = std::make_unique<snapshottest::Loopback>();
        clientLink = &link->Join();
        {
            SecondWorld::Inside in(*client);
            auto kind = std::make_unique<GameStateUpdate>(&session);
            kind->SetConnection(&clientLink->connection);
            update = clientLink->handler.Register(std::move(kind));
        }
        match.Init();
    }
    void TearDown() override
    {
        match.Stop();
        {
            SecondWorld::Inside in(*client);
            clientLink->handler.Shutdown();
        }
        link.reset();
        client.reset();
        Statuses().Clear();
        Formations().Clear();
        WorldFixture::TearDown();
    }

    static StatusManager& Statuses() { return tessel::Singleton<StatusManager>::Instance(); }
    static FormationManager& Formations() { return tessel::Singleton<FormationManager>::Instance(); }

    int Spawn(const char* type, int player, const Vector3& position, int health = -1)
    {
        const int id = World().AddObject(Enum(type), player, position, -1);
        EXPECT_NE(id, -1) << type;
        if (health >= 0)
            static_cast<BaseUnit*>(World().AccessObject(id))->SetCurrentHealth(health);
        return id;
    }

    // The server's tick, in its order.
    void AuthorityTick()
    {
        clock.StepSeconds(kDt);
        Statuses().Update();
        Events().Update();
        Formations().UpdateFormations();
        World().Update(kDt);
    }

    void ClientTick(const std::vector<const char*>& inputs)
    {
        SecondWorld::Inside in(*client);
        if (auto* hero = dynamic_cast<HeroUnit*>(GetObjMgr()->AccessObject(session.heroId))) {
            for (const char* input : inputs)
                hero->SetInputFlag(Enum(input));
        }
        tessel::Singleton<StatusManager>::Instance().Update();
        tessel::Singleton<EventManager>::Instance().Update();
        GetObjMgr()->Update(kDt);
    }

    // True once the client has applied the last part of the snapshot of that sequence.
    bool Applied(std::int32_t sequence) const
    {
        if (clientLink->arrived.empty())
            return false;
        const snapshottest::ReadPart last = snapshottest::ReadBack(clientLink->arrived.back().Payload());
        return last.frame.IsLast() && static_cast<std::int32_t>(last.frame.sequence) == sequence &&
               update->GetCollecting().GetRecordCount() == 0;
    }

    // The server takes the client's last reply and answers it; the client applies the answer and
    // replies again (that reply waits for the next exchange).
    bool Exchange()
    {
        const std::int32_t before = match.Kind().GetBuilder().GetSequence();
        return testsupport::WaitUntil([&] {
            match.Poll();
            {
                SecondWorld::Inside in(*client);
                clientLink->Poll();
            }
            const std::int32_t built = match.Kind().GetBuilder().GetSequence();
            return built == before + 1 && Applied(built);
        });
    }

    std::vector<Shown> ShowAll(bool inClient)
    {
        std::vector<Shown> all;
        auto read = [&all] {
            for (const auto& entry : GetObjMgr()->GetObjects())
                all.push_back(Show(*entry.second));
        };
        if (inClient) {
            SecondWorld::Inside in(*client);
            read();
        } else {
            read();
        }
        return all;
    }

    // Every object of each world is in the other and shows the same; a unit's numbers the client
    // keeps (animation, target, speed, can-act) are the authority's. The client's own hero is where
    // it last reported itself.
    void ExpectAgreement(int tick, const Shown& reported)
    {
        const std::vector<Shown> authority = ShowAll(false);
        const std::vector<Shown> mirrored = ShowAll(true);
        std::ostringstream where;
        where << "tick " << tick;
        ASSERT_EQ(authority.size(), mirrored.size()) << where.str();
        const int heroClass = Enum("CLASS_HERO_UNIT");
        for (std::size_t i = 0; i < authority.size(); ++i) {
            const Shown& a = authority[i];
            const Shown& c = mirrored[i];
            SCOPED_TRACE(where.str() + ", object " + std::to_string(a.id));
            ASSERT_EQ(c.id, a.id);
            EXPECT_EQ(c.objectClass, a.objectClass);
            EXPECT_EQ(c.player, a.player);
            EXPECT_EQ(c.health, a.health);
            EXPECT_EQ(c.alive, a.alive);
            if (a.id == session.heroId) {
                EXPECT_NEAR(a.x, reported.x, kTolerance);
                EXPECT_NEAR(a.z, reported.z, kTolerance);
                EXPECT_NEAR(a.facingX, reported.facingX, kTolerance);
                EXPECT_NEAR(a.facingZ, reported.facingZ, kTolerance);
                EXPECT_EQ(a.animation, reported.animation);
                continue;
            }
            EXPECT_NEAR(c.x, a.x, kTolerance);
            EXPECT_NEAR(c.z, a.z, kTolerance);
            EXPECT_NEAR(c.facingX, a.facingX, kTolerance);
            EXPECT_NEAR(c.facingZ, a.facingZ, kTolerance);
            if (a.objectClass == heroClass) {
                EXPECT_EQ(c.animation, a.animation);
                continue;
            }
            const ObjectState& stored = update->GetStoredObjectStates().at(a.id);
            EXPECT_EQ(stored.GetAnimation(), a.animation);
            EXPECT_EQ(stored.GetTargetId(), a.targetId);
            EXPECT_EQ(c.targetId, a.targetId);
            EXPECT_EQ(c.canAct, a.canAct);
            EXPECT_NEAR(c.speed, a.speed, kTolerance);
        }
    }

    Shown ClientHero()
    {
        SecondWorld::Inside in(*client);
        const IBaseObject* hero = GetObjMgr()->AccessObject(session.heroId);
        return hero != nullptr ? Show(*hero) : Shown();
    }

    snapshottest::HeroSession session;
    std::unique_ptr<SecondWorld> client;
    std::unique_ptr<snapshottest::Loopback> link;
    snapshottest::LinkedClient* clientLink = nullptr;
    GameStateUpdate* update = nullptr;
    snapshottest::MatchSession match;
};

TEST_F(TwoWorldsTest, TheClientsWorldFollowsTheAuthorityTickByTick)
{
    const int myHero = Spawn("ROBOT_QUADE", 0, Vector3(-80, 0, -80));
    const int theirHero = Spawn("ZOMBIE_KAI", 1, Vector3(80, 0, 80));
    Spawn("ROBOT_BASE", 0, Vector3(-60, 0, 0));
    Spawn("ZOMBIE_BASE", 1, Vector3(60, 0, 0));
    const int node = Spawn("ENERGY_NODE", -1, Vector3(0, 0, 45));
    for (float z : {0.0f, 4.0f}) {
        Spawn("ROBOT_SCRAPPER", 0, Vector3(-6, 0, z), 60);
        Spawn("ZOMBIE_BRAWLER", 1, Vector3(6, 0, z), 50);
    }

    ASSERT_TRUE(match.SendFirstSnapshot());
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        SecondWorld::Inside in(*client);
        clientLink->Poll();
        return Applied(0);
    }));
    {
        SecondWorld::Inside in(*client);
        auto* hero = dynamic_cast<HeroUnit*>(GetObjMgr()->AccessObject(myHero));
        ASSERT_NE(hero, nullptr);
        hero->SetLocalHero(true);
        session.AssignHero(static_cast<std::int8_t>(myHero));
    }
    // The reply to the first snapshot went out before the hero was assigned: nothing reported yet.
    Shown reported = Show(*World().AccessObject(myHero));
    ExpectAgreement(0, reported);

    const std::set<int> atStart = [&] {
        std::set<int> ids;
        for (const auto& entry : World().GetObjects())
            ids.insert(entry.first);
        return ids;
    }();
    std::set<int> seen = atStart;
    std::set<int> created, removed;
    int reinforcement = -1;
    int cell = -1;
    for (int tick = 1; tick <= kTicks && !HasFailure(); ++tick) {
        if (tick == 60)
            reinforcement = Spawn("ZOMBIE_BRAWLER", 1, Vector3(20, 0, -10), 40);
        if (tick == 120)
            cell = World().SpawnPowerCell(2, 80.0f, 0.0f, 70.0f, -1, -1);
        if (tick == 240)
            World().AccessObject(theirHero)->SetNodePosition(Vector3(80, 0, 71));
        // A capture changes the owner of something that does not move: it shows at once.
        if (tick == 300)
            World().AccessObject(node)->SetPlayerID(0);
        AuthorityTick();

        std::vector<const char*> inputs;
        if (tick >= 30 && tick < 150)
            inputs.push_back("INPUT_MOVE_HERO_FORWARD");
        if (tick >= 100 && tick < 130)
            inputs.push_back("INPUT_ROTATE_HERO_LEFT");
        ClientTick(inputs);

        ASSERT_TRUE(Exchange()) << "tick " << tick;
        ExpectAgreement(tick, reported);
        reported = ClientHero();

        std::set<int> now;
        for (const auto& entry : World().GetObjects())
            now.insert(entry.first);
        for (int id : now) {
            if (seen.insert(id).second)
                created.insert(id);
        }
        for (int id : seen) {
            if (!now.count(id))
                removed.insert(id);
        }
    }
    EXPECT_TRUE(created.count(reinforcement));
    EXPECT_TRUE(created.count(cell));
    EXPECT_TRUE(removed.count(cell)) << "the hero collected it";
    // Two robots and two zombies met: the fallen left the world and left cells behind.
    EXPECT_GE(removed.size(), 3u);
    EXPECT_GE(created.size(), 4u);
    // The client walked its hero, and the authority knows.
    EXPECT_GT(std::hypot(World().AccessObject(myHero)->GetPositionX() + 80.0f,
                         World().AccessObject(myHero)->GetPositionZ() + 80.0f),
              10.0f);

    // Both kinds of snapshot went by: differences, and the forced full ones of every 10 seconds.
    int full = 0;
    int differences = 0;
    for (const tessel::Packet& packet : clientLink->arrived) {
        const std::int8_t kind = snapshottest::ReadBack(packet.Payload()).frame.kind;
        full += kind == Kind("FLAG_OVERWRITE_UPDATE") ? 1 : 0;
        differences += kind == Kind("FLAG_DELTA_UPDATE") ? 1 : 0;
    }
    EXPECT_GE(full, 2);
    EXPECT_GT(differences, kTicks / 2);
}

TEST_F(TwoWorldsTest, TheTwoWorldsKeepTheirObjectsApart)
{
    Spawn("ROBOT_SCRAPPER", 0, Vector3(1, 0, 1));
    {
        SecondWorld::Inside in(*client);
        EXPECT_TRUE(GetObjMgr()->GetObjects().empty());
        EXPECT_EQ(GetObjMgr()->GetLocalPlayer(), 0);
        EXPECT_EQ(GetObjMgr()->AddObject(Enum("ZOMBIE_BRAWLER"), 1, Vector3(), -1), 0);
    }
    EXPECT_EQ(World().GetObjects().size(), 1u);
    EXPECT_EQ(World().AccessObject(0)->GetObjectType(), Enum("ROBOT_SCRAPPER"));
    EXPECT_TRUE(World().IsAuthority());
}

}  // namespace
