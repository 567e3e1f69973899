// Whole matches on a stepped clock, as the server ticks them (events, then objects): the robot
// player's melee units, ordered to move and attack, raze the zombie base and the world sends
// both game-over notices; the same orders given on a client become order messages instead.
#include "EventsFixture.h"

#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <vector>

using math::Vector3;

namespace {

constexpr float kFrame = 0.1f;
const Vector3 kRobotBase(0, 0, 0);
const Vector3 kZombieBase(90, 0, 0);
const Vector3 kZombieNode(45, 0, 0);

class MatchTest : public EventsFixture {
protected:
    // Both bases, both heroes far from the fighting, a zombie node on the way, and a squad of
    // robot scrappers by the robot base.
    void SetUpLevel(int squadSize)
    {
        robotHero = World().AddObject(Enum("ROBOT_QUADE"), 0, Vector3(0, 0, -150), -1);
        zombieHero = World().AddObject(Enum("ZOMBIE_KAI"), 1, Vector3(90, 0, 150), -1);
        robotBase = World().AddObject(Enum("ROBOT_BASE"), 0, kRobotBase, -1);
        zombieBase = World().AddObject(Enum("ZOMBIE_BASE"), 1, kZombieBase, -1);
        zombieNode = AddEnergyNode(1, kZombieNode);
        for (int i = 0; i < squadSize; ++i)
            squad.push_back(World().AddObject(Enum("ROBOT_SCRAPPER"), 0, Vector3(8, 0, -6.0f + 4.0f * i), -1));
        for (int id : squad)
            ASSERT_NE(id, -1) << "the robot melee type is not built";
    }

    std::vector<SentMessage> GameOverNotices() const
    {
        std::vector<SentMessage> notices;
        for (const SentMessage& m : sink.sent) {
            if (m.id == Enum("SV_GAME_OVER"))
                notices.push_back(m);
        }
        return notices;
    }

    int robotHero = -1, zombieHero = -1, robotBase = -1, zombieBase = -1, zombieNode = -1;
    std::vector<int> squad;
};

TEST_F(MatchTest, MeleeUnitsOrderedToMoveAndAttackRazeTheEnemyBase)
{
    SetUpLevel(4);
    // As the server's order handler posts a player's orders.
    for (int id : squad)
        Post("MOVE_ATTACK_ORDER", V(id), V(kZombieBase), Fill());

    bool nodeTurned = false;
    const int maxFrames = 20 * 60 * 10;  // twenty minutes of play
    int frame = 0;
    for (; frame < maxFrames && GameOverNotices().size() < 2; ++frame) {
        Tick(kFrame);
        nodeTurned = nodeTurned || World().GetObjectPlayerID(zombieNode) == -1;
    }
    ASSERT_LT(frame, maxFrames) << "the base did not fall";
    const std::uint8_t loser = 1, winner = 0;
    EXPECT_EQ(GameOverNotices(), (std::vector<SentMessage>{{Enum("SV_GAME_OVER"), {loser, 0}},
                                                            {Enum("SV_GAME_OVER"), {winner, 1}}}));
    // The squad took the zombie node on its way: a destroyed node turns neutral and heals.
    EXPECT_TRUE(nodeTurned);
    EXPECT_EQ(World().AccessObject(zombieNode)->GetCurrentHealth(),
              World().AccessObject(zombieNode)->GetStatMaxHealth());
    // The fallen base stays in the world; the match is over for the registry's base list.
    EXPECT_FALSE(World().ObjectAlive(zombieBase));
    EXPECT_EQ(World().GetMainBases().size(), 1u);
    EXPECT_TRUE(World().ObjectAlive(robotBase));
    // Nothing is sent twice once the base has fallen.
    for (int i = 0; i < 50; ++i)
        Tick(kFrame);
    EXPECT_EQ(GameOverNotices().size(), 2u);
}

TEST_F(MatchTest, OnAClientTheSameOrdersBecomeOrderMessages)
{
    SetUpLevel(3);
    SetLocalPlayer(0);
    std::vector<Vector3> before;
    for (int id : squad)
        before.push_back(World().AccessObject(id)->GetTargetPos2D());
    // As the client's order input queues them, last unit first.
    for (auto it = squad.rbegin(); it != squad.rend(); ++it)
        Queue("MOVE_ATTACK_ORDER", V(*it), V(kZombieBase), Fill());
    Tick(kFrame);

    ASSERT_EQ(sink.sent.size(), squad.size());
    for (std::size_t i = 0; i < squad.size(); ++i) {
        tessel::PacketBuffer expected;
        expected.WriteInt(static_cast<std::uint32_t>(squad[i]));
        expected.WriteFloat(kZombieBase.x);
        expected.WriteFloat(kZombieBase.z);
        EXPECT_EQ(sink.sent[i], (SentMessage{Enum("MOVE_ATTACK_ORDER"),
                                             std::vector<std::uint8_t>(expected.GetData(),
                                                                       expected.GetData() + expected.GetSize())}));
        // Not processed here: the server decides and the snapshots tell.
        EXPECT_EQ(World().AccessObject(squad[i])->GetTargetPos2D(), before[i]);
    }
    for (int i = 0; i < 30; ++i)
        Tick(kFrame);
    EXPECT_EQ(sink.sent.size(), squad.size());
    EXPECT_TRUE(GameOverNotices().empty());
}

TEST_F(MatchTest, AHeroPicksUpTheCellsAFallenUnitLeaves)
{
    const int heroId = World().AddObject(Enum("ZOMBIE_KAI"), 1, Vector3(20, 0, 0), -1);
    auto* hero = static_cast<HeroUnit*>(World().AccessObject(heroId));
    // A unit of the hero's player fell here and left two cells (as its removal posts them).
    Post("SPAWN_POWER_CELLS", V(2), V(Vector3(21, 0, 1)), V(1));
    // Cells of another player are not the hero's to take.
    Post("SPAWN_POWER_CELLS", V(5), V(Vector3(19, 0, 0)), V(0));
    Tick(kFrame);  // spawned; the world tick finds the cell in reach
    Tick(kFrame);  // the pick-up is worked off
    EXPECT_EQ(hero->GetNumPowerCells(), 2);
    ASSERT_EQ(World().GetPowerCells().size(), 1u);
    EXPECT_EQ(World().GetPowerCells()[0]->GetPlayerID(), 0);
}

}  // namespace
