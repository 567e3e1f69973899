// The hero: its two types from their initialisers, levels, energy, the death cycle on a stepped
// clock, and the flags and effects the client front end takes.
#include "EventsFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "platform/gfx/null/NullBackend.h"

#include <algorithm>

using math::Vector3;

namespace {

// Builds heroes through Spawn and follows them through levels, energy, death and revival, and the
// effects a client shows. Experience, energy and timers take effect in an update, so the tests
// change a value and then call Step, or Tick where posted events must be worked off first. The
// role matters: SetLocalPlayer(0) turns the world into a client, which waits to be told of a
// revival and draws cast glows, while the authority revives heroes itself. Lua globals such as
// NUM_LEVELS are changed before the hero or the update that reads them.
class HeroTest : public EventsFixture {
protected:
    // Gives null when AddObject refuses with -1. The cast holds for hero types only, and the
    // pointer is good until the object is removed or the world is cleared.
    HeroUnit* Spawn(const char* type, int player, const Vector3& position = Vector3())
    {
        const int id = World().AddObject(Enum(type), player, position, -1);
        return id == -1 ? nullptr : static_cast<HeroUnit*>(World().AccessObject(id));
    }
};

struct HeroTypeCase {
    const char* type;
    const char* faction;
};

TEST_F(HeroTest, BothHeroTypesComeFromTheirInitialisers)
{
    for (const HeroTypeCase c : {HeroTypeCase{"ZOMBIE_KAI", "FACTION_ZOMBIE"}, HeroTypeCase{"ROBOT_QUADE", "FACTION_ROBOT"}}) {
        HeroUnit* hero = Spawn(c.type, 0);
        ASSERT_NE(hero, nullptr) << c.type;
        EXPECT_EQ(hero->GetObjectType(), Enum(c.type));
        EXPECT_EQ(hero->GetFaction(), Enum(c.faction));
        EXPECT_EQ(hero->GetObjectClass(), Enum("CLASS_HERO_UNIT"));
        EXPECT_GT(hero->GetStatMaxHealth(), 0);
        EXPECT_EQ(hero->GetCurrentHealth(), hero->GetStatMaxHealth());
        EXPECT_GT(hero->GetStatMaxEnergy(), 0.0f);
        EXPECT_EQ(hero->GetEnergy(), hero->GetStatMaxEnergy());
        EXPECT_GT(hero->GetPickUpRange(), 0.0f);
        EXPECT_FALSE(hero->IsSelectable());
        EXPECT_TRUE(hero->CheckLevelTable(c.type));
        EXPECT_EQ(World().GetHeroIDByPlayer(0), World().GetHeroes().front()->GetObjectID());
        // The line above takes the front of the hero list for player 0's hero, which holds only
        // while one hero exists.
        World().ClearAllObjects();
    }
}

TEST_F(HeroTest, ScriptsSeeTheHeroMethods)
{
    HeroUnit* hero = Spawn("ROBOT_QUADE", 1);
    // The content teaches its own spells at level 1; the script's one joins them in spell order.
    std::vector<int> taught;
    hero->GetKnownSpells(1, taught);
    ASSERT_TRUE(std::find(taught.begin(), taught.end(), 3) == taught.end());
    // Puts 3 where ascending order wants it, so that 1, 5 becomes 1, 3, 5. The check above matters
    // because a spell already taught would be listed twice here.
    taught.insert(std::upper_bound(taught.begin(), taught.end(), 3), 3);
    RunLua("local h = GetObjMgr():AccessObject(" + std::to_string(hero->GetObjectID()) + ")\n"
           "h:SetStatMaxEnergy(50) h:SetNumPowerCells(2) h:SetPickUpRange(9) h:SetLevelRequirement(1, 7)\n"
           "h:AddKnownSpell(3, 1) h:ChangeState(IDLE_STATE or 0)");
    EXPECT_EQ(hero->GetStatMaxEnergy(), 50.0f);
    // Setting the maximum also leaves the current energy at exactly that value.
    EXPECT_EQ(hero->GetEnergy(), 50.0f);
    EXPECT_EQ(hero->GetNumPowerCells(), 2);
    EXPECT_EQ(hero->GetPickUpRange(), 9.0f);
    EXPECT_EQ(hero->GetLevelRequirement(1), 7);
    std::vector<int> spells;
    hero->GetKnownSpells(1, spells);
    EXPECT_EQ(spells, taught);
}

TEST_F(HeroTest, HeroTypesAnswerTheirWholeClassChain)
{
    HeroUnit* hero = Spawn("ROBOT_QUADE", 0);
    const int baseId = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(50, 0, 0), -1);
    // The hero must answer methods from its own class and from those below it, while a base must
    // lack the speed getter that belongs to units. An unknown id reaches the script as nil.
    RunLua("local h = GetObjMgr():AccessObject(" + std::to_string(hero->GetObjectID()) + ")\n"
           "assert(h.ChangeState and h.SetStatMaxEnergy and h.GetStatMaxSpeed and h.GetObjectSize)\n"
           "local b = GetObjMgr():AccessObject(" + std::to_string(baseId) + ")\n"
           "assert(b.GetStatMaxSpeed == nil and b.GetStatMaxHealth ~= nil)\n"
           "assert(GetObjMgr():AccessObject(4242) == nil)");
}

TEST_F(HeroTest, ExperienceRaisesOneLevelPerUpdateUpToTheLast)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    const int last = Enum("NUM_LEVELS") - 1;
    ASSERT_GE(last, 2);
    Step(0.1f);
    EXPECT_EQ(hero->GetLevel(), 1);  // level 0 needs no experience
    // Enough for every step at once, so only the one-level-per-update rule slows the climb. With 5
    // levels the last is 4: the updates give 2, 3 and 4, and one more changes nothing.
    hero->AddExperience(hero->GetLevelRequirement(last - 1) + 1000);
    for (int level = 2; level <= last; ++level) {
        Step(0.1f);
        EXPECT_EQ(hero->GetLevel(), level);
    }
    Step(0.1f);
    EXPECT_EQ(hero->GetLevel(), last);
}

TEST_F(HeroTest, EnemyHeroesNearARemovedUnitEarnItsExperience)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 1);
    ProbeUnit* victim = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(5, 0, 0));
    // Exactly the price of the step from level 1 to 2, so the hero rises only if the whole value
    // reaches it.
    victim->SetExperienceValue(hero->GetLevelRequirement(1));
    // Takes the free step to level 1 first, so that the later rise is owed to the victim alone.
    Step(0.1f);
    ASSERT_EQ(hero->GetLevel(), 1);
    Post("FINISH_OFF_OBJECT", V(victim->GetObjectID()), Fill(), Fill());
    // One tick is enough: the removal is an event and pays out before the hero's own update looks
    // at its experience.
    Tick(0.1f);
    EXPECT_EQ(hero->GetExperience(), hero->GetLevelRequirement(1));
    EXPECT_EQ(hero->GetLevel(), 2);
}

TEST_F(HeroTest, LevelTableBoundsAreKept)
{
    HeroUnit* hero = Spawn("ROBOT_QUADE", 0);
    const int levels = Enum("NUM_LEVELS");
    // With 5 levels the tries are -1, 4 and 8, while the steps run from 0 to 3. A bad index is
    // ignored on writing and answers -1 on reading.
    for (int bad : {-1, levels - 1, levels + 3}) {
        hero->SetLevelRequirement(bad, 5);
        EXPECT_EQ(hero->GetLevelRequirement(bad), -1) << bad;
    }
    EXPECT_EQ(hero->GetLevelRequirement(0), 0);
}

TEST_F(HeroTest, AShortLevelTableIsReportedAndNeverReadPastItsEnd)
{
    // Must come before Spawn, so that the hero is built for 9 levels while the content fills fewer
    // steps.
    RunLua("NUM_LEVELS = 9");
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    EXPECT_FALSE(hero->CheckLevelTable("InitZombieKai"));
    hero->AddExperience(1000000);
    for (int i = 0; i < 12; ++i)
        Step(0.1f);
    // The content sets the steps up to level 4; the unset step stops the climb.
    const int set = static_cast<int>(tessel::GetLuaInt("NUM_LEVELS"));
    EXPECT_EQ(set, 9);
    EXPECT_EQ(hero->GetLevel(), 4);
    // An unset step holds INT_MAX, which the million points above cannot reach, so the hero stops
    // at level 4 although twelve updates would allow more.
    EXPECT_EQ(hero->GetLevelRequirement(4), INT_MAX);
}

TEST_F(HeroTest, WithoutALevelCountTheHeroKeepsLevelZero)
{
    RunLua("NUM_LEVELS = nil");
    HeroUnit* hero = Spawn("ROBOT_QUADE", 0);
    EXPECT_FALSE(hero->CheckLevelTable("InitRobotQuade"));
    hero->AddExperience(1000);
    Step(0.1f);
    EXPECT_EQ(hero->GetLevel(), 0);
    // Here -1 means that there is no step. It must not be compared as a price, or 1000 points
    // would pay for it.
    EXPECT_EQ(hero->GetLevelRequirement(0), -1);
}

TEST_F(HeroTest, EnergyIsCappedAboveAndFlooredBelow)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    hero->SetStatMaxEnergy(100.0f);
    // 100 - 130 would be -30; UseEnergy stops at 0.
    hero->UseEnergy(130.0f);
    EXPECT_EQ(hero->GetEnergy(), 0.0f);
    hero->AddEnergy(250.0f);
    EXPECT_EQ(hero->GetEnergy(), 100.0f);
    // AddEnergy has the cap but not the floor, so a negative amount can take the energy below 0:
    // 100 - 120 = -20.
    hero->AddEnergy(-120.0f);
    EXPECT_EQ(hero->GetEnergy(), -20.0f);
}

TEST_F(HeroTest, KnownSpellsAreListedByLevelInSpellOrder)
{
    // A hero without an initialiser knows only what the test teaches it.
    HeroUnit* hero = AddHero(0, math::Vector3());
    hero->AddKnownSpell(40, 2);
    hero->AddKnownSpell(31, 2);
    hero->AddKnownSpell(35, 3);
    hero->AddKnownSpell(30, 1);
    // The 7 shows that GetKnownSpells adds to the list and does not clear it. Of the four spells
    // only those taught at exactly level 2 follow, sorted although 40 was taught first.
    std::vector<int> out{7};
    hero->GetKnownSpells(2, out);
    EXPECT_EQ(out, (std::vector<int>{7, 31, 40}));
}

TEST_F(HeroTest, ADeadHeroLiesStillThenRoamsThenRevivesOnItsEnergy)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    // A neutral node close by, the source of the energy that later revives the hero.
    const int node = AddEnergyNode(-1, Vector3(3, 0, 0));
    (void)node;
    // The blow is 50 more than the hero has, yet health must end at 0 and not at -50.
    Post("DAMAGE_OBJECT", V(hero->GetObjectID()), V(hero->GetCurrentHealth() + 50), Fill());
    Tick(0.1f);
    ASSERT_FALSE(hero->IsAlive());
    EXPECT_EQ(hero->GetCurrentHealth(), 0);
    EXPECT_EQ(hero->GetEnergy(), 0.0f);
    EXPECT_FALSE(hero->CanAct());
    EXPECT_EQ(hero->GetAnimation(), 3);
    EXPECT_EQ(World().GetHeroes().size(), 1u);  // the hero stays in the world

    const float deathSeconds = static_cast<float>(Enum("DEATH_DURATION"));
    hero->SetCanAct(true);  // a spell that frees its targets does not cut the freeze short
    // Stops half a second short of the end. A duration of 5 gives nine ticks, 4.5 s, and the tick
    // of 1.0 further down then carries the clock past 5.
    for (float t = 0.0f; t < deathSeconds - 0.5f; t += 0.5f)
        Tick(0.5f);
    EXPECT_FALSE(hero->CanAct());
    EXPECT_EQ(hero->GetEnergy(), 0.0f);  // no income while frozen
    Tick(1.0f);
    // The second stage of death: the hero may act again but is unseen and not alive.
    EXPECT_TRUE(hero->CanAct());
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_EQ(hero->GetAnimation(), 0);
    EXPECT_FALSE(hero->GetRenderNode()->visible);

    // Roaming by a neutral node refills its energy; at the revive fraction it lives again.
    const float fraction = tessel::GetLuaFloat("REVIVE_ENERGY_FRACTION");
    int frames = 0;
    // The count ends the loop if the energy never comes, so a failure shows up as a failed check
    // and not as a hang.
    while (!hero->IsAlive() && frames++ < 10000)
        Tick(0.5f);
    EXPECT_TRUE(hero->IsAlive());
    // Income arrives in steps, so the energy may pass the threshold and not just meet it.
    EXPECT_GE(hero->GetEnergy(), fraction * hero->GetStatMaxEnergy());
    EXPECT_EQ(hero->GetCurrentHealth(), hero->GetStatMaxHealth());
}

TEST_F(HeroTest, WithNoReviveFractionTheAuthorityRevivesOnTheNextUpdate)
{
    // Death empties the energy, and 0 already meets a threshold of 0.
    RunLua("REVIVE_ENERGY_FRACTION = 0");
    HeroUnit* hero = Spawn("ROBOT_QUADE", 0);
    hero->Destroy();
    Step(0.1f);
    EXPECT_TRUE(hero->IsAlive());
}

// However a hero comes back to life before its death freeze has ended (the authority at a revive fraction of 0, a
// client told by a record), it can act at once, stands up from its death pose, and keeps acting after the freeze
// would have ended.
TEST_F(HeroTest, AHeroRevivedDuringItsDeathFreezeActsAgain)
{
    for (const bool onClient : {false, true}) {
        RunLua("REVIVE_ENERGY_FRACTION = 0");
        HeroUnit* hero = Spawn("ROBOT_QUADE", 1);
        if (onClient)
            SetLocalPlayer(0);
        hero->Destroy();
        Step(0.1f);
        // A client does not revive the hero by itself even at fraction 0, so the call stands in
        // for the server's record.
        if (onClient)
            hero->Revive();
        ASSERT_TRUE(hero->IsAlive()) << onClient;
        EXPECT_TRUE(hero->CanAct()) << onClient;
        EXPECT_EQ(hero->GetAnimation(), 0) << onClient;
        // Moves the clock past the moment the freeze would have ended; that end must not hide or
        // stop a hero who is alive again.
        clock.StepSeconds(Enum("DEATH_DURATION") + 1);
        Step(0.1f);
        EXPECT_TRUE(hero->CanAct()) << onClient;
        EXPECT_TRUE(hero->GetRenderNode()->visible) << onClient;
        World().ClearAllObjects();
        // Undoes the client role, which would otherwise carry over into what follows.
        SetLocalPlayer(-1);
    }
}

TEST_F(HeroTest, AClientRevivesOnlyWhenToldAndShowsTheHeroAgain)
{
    HeroUnit* hero = Spawn("ROBOT_QUADE", 1);
    SetLocalPlayer(0);
    // At 0 the authority would revive the hero in the next update, so a hero still dead after the
    // Step shows that the client waits.
    RunLua("REVIVE_ENERGY_FRACTION = 0");
    hero->Destroy();
    clock.StepSeconds(Enum("DEATH_DURATION") + 1);
    Step(0.1f);
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_FALSE(hero->GetRenderNode()->visible);
    hero->Revive();
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_TRUE(hero->GetRenderNode()->visible);
}

TEST_F(HeroTest, TheLocalHerosScreenIsPostProcessedWhileItRoamsDead)
{
    struct Case {
        const char* name;
        uint32_t shaderMajor, shaderMinor, passWhileDead;
    } cases[] = {{"shaders 2.0", 2, 0, tessel::Renderer::kDeadHeroPass}, {"shaders 1.1", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_unique<platform::gfx::NullBackend>();
        platform::gfx::DeviceCaps caps;
        caps.vertexShaderMajor = c.shaderMajor;
        caps.vertexShaderMinor = c.shaderMinor;
        // The caps must be set before the backend is moved into the renderer, as the pointer is
        // empty afterwards.
        backend->SetCaps(caps);
        tessel::DXRenderer renderer(nullptr, 64, 64, false, std::move(backend));
        World().SetRenderer(&renderer);
        HeroUnit* hero = Spawn("ROBOT_QUADE", 0);
        SetLocalPlayer(0);
        hero->SetLocalHero(true);
        RunLua("REVIVE_ENERGY_FRACTION = 0");
        hero->Destroy();
        Step(0.1f);
        EXPECT_EQ(renderer.GetPostProcessPass(), 0u) << "frozen, not yet roaming";
        clock.StepSeconds(Enum("DEATH_DURATION") + 1);
        Step(0.1f);
        // The pass needs shaders above 1.1; with 1.1 the dead hero's screen stays as it is.
        EXPECT_EQ(renderer.GetPostProcessPass(), c.passWhileDead);
        hero->Revive();
        EXPECT_EQ(renderer.GetPostProcessPass(), 0u);
        // The renderer ends with this turn of the loop, so the world has to let go of it first.
        World().SetRenderer(nullptr);
        World().ClearAllObjects();
    }
}

TEST_F(HeroTest, CameraAndSummonFlagsAreTakenOnce)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    EXPECT_FALSE(hero->TakeCameraEffect());
    hero->SetCameraEffect(1.5f, 2.0f, 0.3f, 0.4f);
    EXPECT_TRUE(hero->TakeCameraEffect());
    EXPECT_FALSE(hero->TakeCameraEffect());
    // Taking the flag leaves the values in place, so they can be read afterwards.
    EXPECT_EQ(hero->GetCameraEffect().rotationAmplitude, 0.4f);
    hero->RaiseSummonFlag();
    EXPECT_TRUE(hero->TakeSummonFlag());
    EXPECT_FALSE(hero->TakeSummonFlag());
}

TEST_F(HeroTest, CastGlowsOnlyOnClientsAndEndsWithTheCast)
{
    HeroUnit* robot = Spawn("ROBOT_QUADE", 0);
    HeroUnit* zombie = Spawn("ZOMBIE_KAI", 1, Vector3(20, 0, 0));
    tessel::ParticleSystemManager& particles = *World().GetParticleSystemManager();
    const std::size_t before = particles.SpawnedSystems().size();
    robot->SetCastEffect(true);
    EXPECT_EQ(particles.SpawnedSystems().size(), before);  // the authority draws nothing
    robot->SetCastEffect(false);

    SetLocalPlayer(0);
    robot->SetCastEffect(true);
    zombie->SetCastEffect(true);
    zombie->SetCastEffect(true);  // each wrist glows once
    const std::vector<int>& spawned = particles.SpawnedSystems();
    // The robot adds a single 23 and the zombie one 24 for each wrist; its second call adds none.
    EXPECT_EQ(std::vector<int>(spawned.begin() + static_cast<long>(before), spawned.end()),
              (std::vector<int>{23, 24, 24}));
    // Fetched before the cast ends, because the getter gives null from then on.
    tessel::ParticleEmitter* left = zombie->GetLeftCastEmitter();
    ASSERT_NE(left, nullptr);
    zombie->SetCastEffect(false);
    particles.Update(0.1f, true);
    EXPECT_FALSE(left->alive);
    EXPECT_EQ(zombie->GetLeftCastEmitter(), nullptr);
    EXPECT_EQ(zombie->GetRightCastEmitter(), nullptr);
    // A hero removed while glowing leaves no emitter following its wrist.
    tessel::ParticleEmitter* glow = robot->GetLeftCastEmitter();
    ASSERT_NE(glow, nullptr);
    World().RemoveObject(robot->GetObjectID());
    particles.Update(0.1f, true);
    EXPECT_FALSE(glow->alive);
    // A position still followed here would belong to a hero that is gone.
    EXPECT_EQ(glow->followedPosition, nullptr);
}

TEST_F(HeroTest, HeroInputEventsReachOnlyHeroes)
{
    HeroUnit* hero = Spawn("ZOMBIE_KAI", 0);
    OrderProbe* unit = AddProbe(0, Vector3(9, 0, 0));
    Post("INPUT_MOVE_HERO_FORWARD", V(unit->GetObjectID()), Fill(), Fill());
    Post("INPUT_ROTATE_HERO_LEFT", V(hero->GetObjectID()), Fill(), Fill());
    Events().ProcessEvents();
    // The input event named a plain unit, which must not change state over it.
    EXPECT_TRUE(unit->states.empty());
    // The authority does not steer heroes itself: the flags last one update and move nothing.
    const Vector3 before = hero->GetPosition();
    Step(0.1f);
    EXPECT_EQ(hero->GetPosition(), before);
}

}  // namespace
