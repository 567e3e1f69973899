// The local hero under its player's keys: the slope rule, turning, and what other heroes do;
// the hero's own state tables and the order in which a hero type is built.
#include "EventsFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <cmath>

using math::Vector3;

namespace {

// Puts a hero at the origin facing +x, sets input flags as a player's keys would, and reads
// position, facing and movement state after single updates. The later tests leave the keys aside:
// they trace the order in which a hero type is built through wrapped Lua functions, and follow
// orders through the state machine to the blows that land. Input flags are used up by an update,
// so a test presses again before each update that should see a key.
class HeroSteeringTest : public EventsFixture {
protected:
    HeroUnit* SpawnLocalHero()
    {
        SetLocalPlayer(0);
        const int id = World().AddObject(Enum("ROBOT_QUADE"), 0, Vector3(), -1);
        auto* hero = static_cast<HeroUnit*>(World().AccessObject(id));
        hero->SetLocalHero(true);
        // The stats are set after AddObject, because the type's initialiser runs in there and
        // would overwrite them. Speed 10 over 0.1 s gives a plain step of 1.
        hero->SetStatMaxSpeed(10.0f);
        hero->SetStatRotationSpeed(2.0f);
        hero->SetFacing(Vector3(1, 0, 0));
        return hero;
    }
    void Press(HeroUnit* hero, const char* input) { hero->SetInputFlag(Enum(input)); }
};

struct SlopeCase {
    const char* name;
    Vector3 groundNormal;
    const char* input;
    float expectedX;  // after one update of 0.1 s at MaxSpeed 10, facing +x
};

TEST_F(HeroSteeringTest, TheSlopeSetsHowFarTheLocalHeroGoes)
{
    // The x part that makes a normal with y 0.5 one unit long, about 0.866; the next line does the
    // same for y 0.39.
    const float s = std::sqrt(1.0f - 0.5f * 0.5f);
    const float steep = std::sqrt(1.0f - 0.39f * 0.39f);
    // A normal leaning towards +x means ground that falls towards +x, so forward is downhill and
    // backward is a climb. Against the plain step of 1, level and falling ground give 1.2, a climb
    // at y 0.5 gives 0.5, and at y 0.39 the hero stays put.
    const std::vector<SlopeCase> cases = {
        {"level ground", Vector3(0, 1, 0), "INPUT_MOVE_HERO_FORWARD", 1.2f},
        {"downhill", Vector3(s, 0.5f, 0), "INPUT_MOVE_HERO_FORWARD", 1.2f},
        {"uphill", Vector3(-s, 0.5f, 0), "INPUT_MOVE_HERO_FORWARD", 0.5f},
        {"too steep", Vector3(-steep, 0.39f, 0), "INPUT_MOVE_HERO_FORWARD", 0.0f},
        {"backward up the same slope goes down it", Vector3(s, 0.5f, 0), "INPUT_MOVE_HERO_BACKWARD", -0.5f},
    };
    for (const SlopeCase& c : cases) {
        HeroUnit* hero = SpawnLocalHero();
        hero->GetRenderNode()->groundNormal = c.groundNormal;
        Press(hero, c.input);
        hero->Update(0.1f);
        EXPECT_NEAR(hero->GetPositionX(), c.expectedX, 1e-4f) << c.name;
        // The next case needs a fresh hero at the origin; the pointer is dead from here on.
        World().ClearAllObjects();
    }
}

TEST_F(HeroSteeringTest, KeysLastOneUpdateAndBothTurnsCancel)
{
    HeroUnit* hero = SpawnLocalHero();
    Press(hero, "INPUT_ROTATE_HERO_LEFT");
    Press(hero, "INPUT_ROTATE_HERO_RIGHT");
    hero->Update(0.1f);
    EXPECT_NEAR(hero->GetAtVector().x, 1.0f, 1e-5f);
    // Only left is pressed this time. Had the earlier right flag outlived its update, the two
    // would cancel again and x would stay at 1.
    Press(hero, "INPUT_ROTATE_HERO_LEFT");
    Press(hero, "INPUT_MOVE_HERO_FORWARD");
    hero->Update(0.1f);
    EXPECT_EQ(hero->GetMovementState(), HeroUnit::kForward);
    EXPECT_LT(hero->GetAtVector().x, 1.0f);
    const Vector3 moved = hero->GetPosition();
    hero->Update(0.1f);  // no key held
    EXPECT_EQ(hero->GetPosition(), moved);
    EXPECT_EQ(hero->GetMovementState(), HeroUnit::kStill);
    EXPECT_EQ(hero->GetCurrentDt(), 0.0f);
}

TEST_F(HeroSteeringTest, AHeroThatCannotActOrIsNotLocalDoesNotMove)
{
    HeroUnit* hero = SpawnLocalHero();
    hero->SetCanAct(false);
    Press(hero, "INPUT_MOVE_HERO_FORWARD");
    hero->Update(0.1f);
    EXPECT_EQ(hero->GetPositionX(), 0.0f);
    hero->SetCanAct(true);
    hero->SetLocalHero(false);
    hero->SetAnimation(1);  // another player's hero, shown walking by its snapshot
    Press(hero, "INPUT_MOVE_HERO_FORWARD");
    hero->Update(0.1f);
    EXPECT_EQ(hero->GetPositionX(), 0.0f);
    // The movement state may read forward for a hero that is not steered here; only its position
    // must stay.
    EXPECT_EQ(hero->GetMovementState(), HeroUnit::kForward);
}

TEST_F(HeroSteeringTest, SummonedUnitsAppearInFrontOfTheHero)
{
    HeroUnit* hero = SpawnLocalHero();
    const Vector3 at = hero->GetSummonPosition();
    // Facing +x from the origin, the whole distance falls on x and none on z.
    EXPECT_NEAR(at.x, tessel::GetLuaFloat("SUMMONING_DISTANCE"), 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST_F(HeroSteeringTest, AHeroTypeEntersItsIdleTableBeforeItsInitialiserRuns)
{
    // The wrappers must be in place before AddObject. They note the hero's type at each call: the
    // idle Enter still sees NO_TYPE, so it cannot rely on anything the initialiser sets.
    RunLua("heroTrace = {}\n"
           "local enter = StateHeroUnitIdle.Enter\n"
           "StateHeroUnitIdle.Enter = function(h) table.insert(heroTrace, 'enter ' .. h:GetObjectType()) end\n"
           "local init = InitZombieKai\n"
           "InitZombieKai = function(h) table.insert(heroTrace, 'init ' .. h:GetObjectType()) init(h) end");
    World().AddObject(Enum("ZOMBIE_KAI"), 1, Vector3(), -1);
    RunLua("assert(heroTrace[1] == 'enter ' .. NO_TYPE, heroTrace[1])\n"
           "assert(heroTrace[2] == 'init ' .. ZOMBIE_KAI, heroTrace[2])\n"
           "heroTrace = nil");
}

TEST_F(HeroSteeringTest, OrdersReachTheHeroTablesAndKeepItsDefence)
{
    const int id = World().AddObject(Enum("ROBOT_QUADE"), 0, Vector3(), -1);
    auto* hero = static_cast<HeroUnit*>(World().AccessObject(id));
    hero->SetDefendID(12);
    for (const char* state : {"MOVE_STATE", "ATTACK_STATE", "MOVE_ATTACK_STATE", "IDLE_STATE"}) {
        hero->ChangeState(Enum(state));
        EXPECT_NE(hero->GetStateMachine().GetCurrentStateName().find("StateHeroUnit"), std::string::npos) << state;
    }
    // The loop ended in the idle state, so this is a real change, and the exact table name is
    // checked.
    hero->ChangeState(Enum("MOVE_ATTACK_STATE"));
    EXPECT_EQ(hero->GetStateMachine().GetCurrentStateName(), "StateHeroUnitMoveAttack");
    EXPECT_EQ(hero->GetDefendID(), 12);
}

TEST_F(HeroSteeringTest, AHeroStrikesItsTargetInReachButNotWhenDead)
{
    const int heroId = World().AddObject(Enum("ROBOT_QUADE"), 0, Vector3(), -1);
    auto* hero = static_cast<HeroUnit*>(World().AccessObject(heroId));
    ASSERT_GT(hero->GetStatAttackDamage(), 0);
    // Half the attack range keeps the base in reach without a step.
    const int baseId = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(hero->GetStatAttackRange() * 0.5f, 0, 0), -1);
    Post("ATTACK_ORDER", V(heroId), V(baseId), Fill());
    const int full = World().AccessObject(baseId)->GetCurrentHealth();
    for (int i = 0; i < 40; ++i)
        Tick(0.1f);
    const int struck = World().AccessObject(baseId)->GetCurrentHealth();
    EXPECT_LT(struck, full);

    hero->Destroy();
    // The same four seconds that were enough for a blow above, with the attack order never
    // withdrawn.
    for (int i = 0; i < 40; ++i)
        Tick(0.1f);
    EXPECT_EQ(World().AccessObject(baseId)->GetCurrentHealth(), struck);
}

}  // namespace
