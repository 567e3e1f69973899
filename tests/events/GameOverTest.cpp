// The fall of a main base ends the match: the loser's notice, then the winner's.
#include "EventsFixture.h"

#include "core/Renderer/ParticleSystemManager.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/ObjectManager.h"

using math::Vector3;

namespace {

// Brings bases down, by posted events or a direct Destroy, and compares the sink's whole message
// list, so that a missing, extra or swapped notice fails. Notice builds the expected message: two
// payload bytes, the player and then 1 for the winner or 0 for the loser. The event tests post
// first and look at the sink only after ProcessEvents or Tick has run.
class GameOverTest : public EventsFixture {
protected:
    int AddBase(const char* type, int player, float x)
    {
        return World().AddObject(Enum(type), player, Vector3(x, 0, 0), -1);
    }
    SentMessage Notice(int player, int won) const
    {
        return SentMessage{Enum("SV_GAME_OVER"), {static_cast<std::uint8_t>(player), static_cast<std::uint8_t>(won)}};
    }
};

TEST_F(GameOverTest, RazingABaseByDamageSendsTheLoserThenTheWinner)
{
    const int robots = AddBase("ROBOT_BASE", 0, 0);
    const int zombies = AddBase("ZOMBIE_BASE", 1, 100);
    const int health = World().AccessObject(zombies)->GetCurrentHealth();
    ASSERT_GT(health, 0);
    // The division cuts down, so three blows may not be enough: 100 health gives blows of 33,
    // which leave 1 after three, and the fourth fells the base.
    for (int blow = 0; blow < 4; ++blow)
        Post("DAMAGE_OBJECT", V(zombies), V(health / 3), Fill());
    Tick(0.1f);
    EXPECT_EQ(sink.sent, (std::vector<SentMessage>{Notice(1, 0), Notice(0, 1)}));
    // The fallen base stays in the world, out of the base list.
    EXPECT_TRUE(World().ObjectExists(zombies));
    EXPECT_FALSE(World().ObjectAlive(zombies));
    EXPECT_EQ(World().GetMainBaseIDByPlayer(1), -1);
    EXPECT_EQ(World().GetMainBaseIDByPlayer(0), robots);
    // The warning raised by the blows is still there to be taken after the fall.
    EXPECT_TRUE(static_cast<MainBase*>(World().AccessObject(zombies))->TakeUnderAttack());
}

TEST_F(GameOverTest, WithThreeBasesOnlyTheLoserIsTold)
{
    AddBase("ROBOT_BASE", 0, 0);
    AddBase("ROBOT_BASE", 2, 50);
    const int zombies = AddBase("ZOMBIE_BASE", 1, 100);
    Post("DESTROY_OBJECT", V(zombies), Fill(), Fill());
    Events().ProcessEvents();
    // Two bases are left standing, so there is no winner to name yet.
    EXPECT_EQ(sink.sent, (std::vector<SentMessage>{Notice(1, 0)}));
}

TEST_F(GameOverTest, ABaseThatHasFallenDoesNotEndTheMatchAgain)
{
    AddBase("ROBOT_BASE", 0, 0);
    const int zombies = AddBase("ZOMBIE_BASE", 1, 100);
    Post("DESTROY_OBJECT", V(zombies), Fill(), Fill());
    // Both orders wait in the same run of ProcessEvents, so the second one meets a base that has
    // already fallen.
    Post("DESTROY_OBJECT", V(zombies), Fill(), Fill());
    Events().ProcessEvents();
    EXPECT_EQ(sink.sent, (std::vector<SentMessage>{Notice(1, 0), Notice(0, 1)}));
}

TEST_F(GameOverTest, WithoutAMessageHandlerTheMatchStillEnds)
{
    Events().SetMessageHandler(nullptr);
    AddBase("ROBOT_BASE", 0, 0);
    const int zombies = AddBase("ZOMBIE_BASE", 1, 100);
    Post("DESTROY_OBJECT", V(zombies), Fill(), Fill());
    Events().ProcessEvents();
    // With no sink to ask, the base list shows the end: two bases before, one after.
    EXPECT_EQ(World().GetMainBases().size(), 1u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(GameOverTest, AFallenBaseExplodesOnClientsFromItsSnapshot)
{
    const int base = AddBase("ROBOT_BASE", 0, 0);
    // Systems spawned earlier are skipped by count, so only what Destroy adds is compared, in
    // order.
    const std::size_t before = World().GetParticleSystemManager()->SpawnedSystems().size();
    World().AccessObject(base)->Destroy();
    const std::vector<int>& spawned = World().GetParticleSystemManager()->SpawnedSystems();
    EXPECT_EQ(std::vector<int>(spawned.begin() + before, spawned.end()), (std::vector<int>{7, 8}));
}

}  // namespace
