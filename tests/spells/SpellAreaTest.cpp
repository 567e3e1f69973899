// The spells that strike a point: the EMP's pulse, the meteor and the ion strike, on a stepped clock over flat
// ground. What each does where it lands, on the authority and on a client (camera shakes, the strike's column and
// the sky's flash), that each ends without ground to land on, and that clearing the spells lets go of every
// model, projectile, emitter and sound they hold.
#include "SpellsFixture.h"

#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Spell.h"
#include "gravelmarch/Game/SpellEMP.h"
#include "gravelmarch/Game/SpellIonStrike.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Game/SpellMeteor.h"
#include "gravelmarch/Game/StatusManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using math::Vector3;

namespace {

// Stages one spell at a time between two heroes on flat ground. The tests cast by player number,
// step the clock with Tick and read the spell through Only, whose pointer is good only while that
// spell is still active.
class SpellAreaTest : public SpellsFixture {
protected:
    void SetUp() override
    {
        SpellsFixture::SetUp();
        LayFlatGround();
        robot = MakeHero("ROBOT_QUADE", 0, Vector3(0, 0, 0), 4);
        zombie = MakeHero("ZOMBIE_KAI", 1, Vector3(0, 0, -30), 4);
        Tick();
        // Takes whatever effect the first tick left on the heroes, so that a later CameraShook
        // sees only what a spell caused.
        robot->TakeCameraEffect();
        zombie->TakeCameraEffect();
    }

    // A unit that stays exactly where it is put (the ground does not lift it).
    int UnitAt(const char* classGlobal, int player, const Vector3& position)
    {
        // 5000 is the health the tests compare with later: a unit still at 5000 has taken no
        // damage.
        const int id = MakeUnit(classGlobal, player, position, 5000);
        tessel::RenderNode* node = World().AccessObject(id)->GetRenderNode();
        node->clamped = false;
        node->collidable = false;
        return id;
    }
    Vector3 PositionOf(int id) { return World().GetObjectPosition(id); }
    template <class S>
    S* Only()
    {
        // Gives null when the running spell is of another class, so a test that is not sure which
        // spell runs has to check before using it.
        return dynamic_cast<S*>(OnlySpell());
    }
    // Ticks until no spell runs; false when that takes more than the seconds.
    bool RunToEnd(float seconds, float dt = kTick)
    {
        // The count is checked before each tick and once more after the last one. RunToEnd(6,
        // 0.1f) makes up to 61 ticks, for tick 0 to 60, and then looks a final time, so a spell
        // that ends in the very last tick still counts as ended.
        for (int tick = 0; tick * dt <= seconds; ++tick) {
            if (Spells().GetActiveSpellCount() == 0)
                return true;
            Tick(dt);
        }
        return Spells().GetActiveSpellCount() == 0;
    }
    // The meteor comes down exactly at the point, in the next update of its spell.
    void LandMeteorAt(SpellMeteor& spell, const Vector3& point)
    {
        // Needs a meteor that is already launched: GetMeteor() is null during the cast, so the
        // tests tick until it is not. The emitter is stopped and moved to the point here, but the
        // impact itself happens only in the caller's next Tick.
        tessel::ParticleEmitter* emitter = spell.GetMeteor()->GetEmitter();
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_NE(emitter, nullptr);
        emitter->velocity = Vector3();
        emitter->collidable = false;
        emitter->SetPosition(point);
        emitter->SetOwnerId(-1);
    }
    static bool CameraShook(HeroUnit& hero, float duration, float shake, float position, float rotation)
    {
        // Taking the effect uses it up, so one shake can be confirmed only once per hero. False
        // means either that no effect was waiting or that its numbers differ. The floats are
        // compared exactly, so pass the same literals the spell uses.
        if (!hero.TakeCameraEffect())
            return false;
        const HeroUnit::CameraEffect& e = hero.GetCameraEffect();
        return e.shakeDuration == duration && e.shakeValue == shake && e.positionAmplitude == position &&
               e.rotationAmplitude == rotation;
    }

    // The hero of player 0; the other one belongs to player 1. SetUp makes both afresh for each
    // test.
    HeroUnit* robot = nullptr;
    HeroUnit* zombie = nullptr;
};

TEST_F(SpellAreaTest, AnEmpPulseIsThrownAtOnceAndSlowsWhatIsAroundWhereItLands)
{
    const Vector3 target(25, 0, 10);
    const int near = UnitAt("CLASS_MELEE_UNIT", 1, target + Vector3(3, 0, 0));
    const int far = UnitAt("CLASS_MELEE_UNIT", 1, target + Vector3(40, 0, 0));
    const int nodeId = AddEnergyNode(1, target + Vector3(0, 0, -4));
    ASSERT_TRUE(Spells().CastPositionSpell(0, Enum("SPELL_EMP"), target));
    Tick();
    SpellEMP* emp = Only<SpellEMP>();
    ASSERT_NE(emp, nullptr);
    ASSERT_NE(emp->GetPulse(), nullptr) << "thrown in the first update";
    EXPECT_EQ(emp->GetState(), Spell::kDelay);
    EXPECT_EQ(LiveEmittersOf(16), 1);
    // Stops after 300 ticks at the latest, so a pulse that never lands fails the next check
    // instead of hanging the test.
    for (int tick = 0; emp->GetState() == Spell::kDelay && tick < 5 * 60; ++tick)
        Tick();
    EXPECT_EQ(emp->GetState(), Spell::kApply) << "it landed";
    EXPECT_NE(Statuses().FindStatus(Enum("STATUS_SLOW"), near), nullptr);
    EXPECT_EQ(Statuses().FindStatus(Enum("STATUS_SLOW"), far), nullptr);
    // The node stands 4 from the target, hardly farther than the slowed unit at 3, so it is spared
    // for what it is and not for its distance.
    EXPECT_EQ(Statuses().FindStatus(Enum("STATUS_SLOW"), nodeId), nullptr);
    // Ending takes two more updates: this one drops the pulse and sets kFinished, the next takes
    // the spell off the active list. Nothing is read through emp after that second tick.
    Tick();
    EXPECT_EQ(emp->GetPulse(), nullptr) << "let go in the next update";
    EXPECT_EQ(emp->GetState(), Spell::kFinished);
    Tick();
    EXPECT_EQ(LiveEmittersOf(16), 0);
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
}

TEST_F(SpellAreaTest, SpellsThatWaitForTheGroundEndWithoutIt)
{
    struct Case {
        const char* name;
        bool ground;
        bool exhaustPool;
        // Time allowed from the cast until no spell runs. Without terrain it includes the meteor's
        // wait for ground contact; with the pool exhausted that wait is left out, so the spell has
        // to end without it.
        float atMostSeconds;
    } const cases[] = {
        {"no terrain", false, false, 5.0f + SpellMeteor::kGroundContactTimeout + 1.0f},
        {"an exhausted emitter pool", true, true, 5.0f + 1.0f},
    };
    for (const Case& c : cases) {
        for (const char* spell : {"SPELL_EMP", "SPELL_METEOR"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + spell);
            if (!c.ground)
                GetScene().SetTerrain(nullptr);
            std::vector<tessel::ParticleEmitter*> hogs;
            const Vector3 nowhere(0, -100, 0);
            // Until the pool answers with its stand-in: slots of emitters ended this frame are not free yet.
            for (tessel::ParticleEmitter* hog = nullptr; c.exhaustPool;) {
                hog = World().SpawnEmitter(19, nowhere, Vector3());
                // The loop condition never changes inside the loop, so with exhaustPool set this
                // break is the only way out. The emitter that ends it is not kept: hogs holds just
                // the live ones, which must be retired below.
                if (hog == nullptr || !hog->alive)
                    break;
                hog->livesForever = true;  // the pool stays exhausted through the meteor's cast
                hogs.push_back(hog);
            }
            // Four rounds cast with the same two heroes, so both are refilled each time; otherwise
            // a later cast could fail for lack of energy and not for the reason under test.
            robot->SetEnergy(robot->GetStatMaxEnergy());
            zombie->SetEnergy(zombie->GetStatMaxEnergy());
            const int player = std::string(spell) == "SPELL_EMP" ? 0 : 1;
            ASSERT_TRUE(Spells().CastPositionSpell(player, Enum(spell), Vector3(0, 0, -10)));
            // Counted after the cast, so the number may already include something the spell put in
            // the scene. That is why the check below asks for at most this many, not for exactly
            // as many.
            const int nodes = NodesInScene();
            EXPECT_TRUE(RunToEnd(c.atMostSeconds, 0.1f));
            LetDeathEffectsEnd();
            EXPECT_LE(NodesInScene(), nodes) << "nothing of the spell is left in the scene";
            for (tessel::ParticleEmitter* hog : hogs)
                hog->Retire();
            // Their slots are free again once they have ended.
            LetDeathEffectsEnd();
            // Puts the ground back for the next round; the case without terrain takes it away
            // again for each spell.
            LayFlatGround();
        }
    }
}

TEST_F(SpellAreaTest, TheMeteorStunsAndThrowsTheUnitsAroundItsImpactButNotTheStructures)
{
    // The heroes stand out of the meteor's reach, the caster within its range.
    PlaceAt(robot->GetObjectID(), Vector3(-80, 0, -80));
    // 45 from the impact, past the farthest unit that gets hit, which stands at 40.
    PlaceAt(zombie->GetObjectID(), Vector3(20, 0, -45));
    Vector3 impact(20, 0, 0);
    const int atTen = UnitAt("CLASS_MELEE_UNIT", 0, impact + Vector3(10, 0, 0));
    const int atTwenty = UnitAt("CLASS_RANGED_UNIT", 0, impact + Vector3(0, 0, -20));
    const int atForty = UnitAt("CLASS_MELEE_UNIT", 1, impact + Vector3(-40, 0, 0));
    const int atFortyOne = UnitAt("CLASS_MELEE_UNIT", 1, impact + Vector3(0, 0, 41));
    const int base = World().AddObject(Enum("ROBOT_BASE"), 0, impact + Vector3(5, 0, 5), -1);
    Tick();
    // The ground holds the units at one height; the meteor comes down at it.
    impact.y = PositionOf(atTen).y;
    const Vector3 basePosition = PositionOf(base);
    ASSERT_TRUE(Spells().CastPositionSpell(1, Enum("SPELL_METEOR"), impact));
    Tick(0.25f);
    EXPECT_FALSE(zombie->CanAct()) << "casting";
    // The cast is passed in coarse quarter-second steps; fine ticks matter only from the impact
    // on.
    while (Only<SpellMeteor>()->GetMeteor() == nullptr)
        Tick(0.25f);
    SpellMeteor& meteor = *Only<SpellMeteor>();
    EXPECT_TRUE(zombie->CanAct());
    EXPECT_TRUE(CameraShook(*robot, 10.0f, 0.01f, 0.1f, 0.0f)) << "at the launch";
    EXPECT_TRUE(meteor.GetMeteor()->GetMeshNode() != nullptr &&
                GetScene().Contains(meteor.GetMeteor()->GetMeshNode()));
    LandMeteorAt(meteor, impact);
    Tick();
    ASSERT_EQ(meteor.GetState(), Spell::kApply);
    // Nothing has taken an effect from the zombie since SetUp, so this also shows that the
    // impact's shake, with duration 3, is the one it holds and not the launch's, with duration 10.
    EXPECT_TRUE(CameraShook(*zombie, 3.0f, 0.1f, 3.0f, 0.0f)) << "at the impact";
    // The hit ids come in the order the units were made, and GetKnockBacks uses the same indices.
    // Two are missing: atFortyOne is just out of reach, and the base, though only about 7 from the
    // impact, is a structure.
    EXPECT_EQ(meteor.GetHitIds(), (std::vector<int>{atTen, atTwenty, atForty}));
    for (const int id : {atTen, atTwenty, atForty})
        EXPECT_FALSE(World().AccessObject(id)->CanAct()) << id;
    EXPECT_TRUE(World().AccessObject(atFortyOne)->CanAct());
    EXPECT_TRUE(World().AccessObject(base)->CanAct());
    // The push is what is left of the reach of 40, directed away from the impact: at distance 10
    // it is 30 along x, at 20 it is 20 along negative z, and at 40 nothing remains.
    EXPECT_EQ(meteor.GetKnockBacks()[0], Vector3(30, 0, 0));
    EXPECT_EQ(meteor.GetKnockBacks()[1], Vector3(0, 0, -20));
    EXPECT_EQ(meteor.GetKnockBacks()[2], Vector3(0, 0, 0)) << "exactly at the edge: stunned, not pushed";
    EXPECT_LT(World().AccessObject(atTen)->GetCurrentHealth(), 5000) << "the meteor's blast";
    // The push fades to nothing over 3 s.
    float lastStep = 1e9f;
    float before = PositionOf(atTen).x;
    while (meteor.GetState() == Spell::kApply) {
        Tick();
        const float step = PositionOf(atTen).x - before;
        before = PositionOf(atTen).x;
        if (meteor.GetState() == Spell::kApply) {
            // The last pushes are too small to move a float position of that size.
            EXPECT_GE(step, 0.0f);
            // Equal steps are allowed because rounding at this size of position can make two
            // neighbouring steps the same. The huge starting value of lastStep lets the first step
            // pass.
            EXPECT_LE(step, lastStep);
            lastStep = step;
        }
    }
    EXPECT_NEAR(PositionOf(atTen).x - (impact.x + 10), 30 * 1.5f, 1.0f) << "the whole push: 30 x 3 s / 2";
    // Starts at z = -20 with a push of -20 that fades evenly over 3 s, which covers 30, so the
    // unit ends near z = -50.
    EXPECT_NEAR(PositionOf(atTwenty).z - (impact.z - 20), -20 * 1.5f, 1.0f);
    EXPECT_EQ(PositionOf(atForty), impact + Vector3(-40, 0, 0)) << "not pushed";
    EXPECT_EQ(PositionOf(base), basePosition);
    for (const int id : {atTen, atTwenty, atForty})
        EXPECT_TRUE(World().AccessObject(id)->CanAct()) << id;
    // The spell has left kApply but stays on the active list until the next Tick, so the reference
    // can still be read here, and not after it.
    EXPECT_EQ(meteor.GetMeteor(), nullptr);
    Tick();
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_EQ(LiveEmittersOf(13), 0);
}

TEST_F(SpellAreaTest, ADeadHeroInTheMeteorsReachStaysDeadWhenTheOthersAreReleased)
{
    // More than a full store of energy can never be reached, so the robot is not revived while the
    // test runs.
    RunLua("REVIVE_ENERGY_FRACTION = 2");
    const Vector3 impact = robot->GetPosition() + Vector3(5, 0, 0);
    ASSERT_TRUE(Spells().CastPositionSpell(1, Enum("SPELL_METEOR"), impact));
    while (Only<SpellMeteor>()->GetMeteor() == nullptr)
        Tick(0.25f);
    // Dies while the meteor is in the air, 5 from the impact. When the stun ends the spell lets
    // the units act again, and that release must pass over a hero frozen in death.
    robot->Destroy();
    LandMeteorAt(*Only<SpellMeteor>(), impact);
    Tick();
    // The stun and push last 3 s; the fourth second is margin.
    ASSERT_TRUE(RunToEnd(4.0f));
    EXPECT_TRUE(robot->IsDeathFrozen());
    EXPECT_FALSE(robot->CanAct());
}

TEST_F(SpellAreaTest, TheIonStrikeTicksEveryUnitWithinReachOnTheAuthority)
{
    // About 41 from the target, well out of the strike's reach, which lies between the 15 of outer
    // and the 25 of beyond.
    PlaceAt(robot->GetObjectID(), Vector3(-30, 0, 0));
    const Vector3 target(10, 0, 10);
    const int inner = UnitAt("CLASS_MELEE_UNIT", 1, target + Vector3(5, 0, 0));
    // Belongs to player 0, who casts the strike: the damage does not ask whose unit it is.
    const int outer = UnitAt("CLASS_FLYING_UNIT", 0, target + Vector3(0, 0, 15));
    const int beyond = UnitAt("CLASS_MELEE_UNIT", 1, target + Vector3(25, 0, 0));
    const int carrier = UnitAt("CLASS_ENERGY_UNIT", 1, target + Vector3(-5, 0, 0));
    ASSERT_TRUE(Spells().CastPositionSpell(0, Enum("SPELL_ION_STRIKE"), target));
    Tick();
    SpellIonStrike& strike = *Only<SpellIonStrike>();
    ASSERT_NE(strike.GetBuildEmitter(), nullptr) << "the charge gathers";
    EXPECT_EQ(LiveEmittersOf(19), 1);
    while (strike.GetState() == Spell::kCasting)
        Tick();
    EXPECT_EQ(strike.GetBuildEmitter(), nullptr) << "released on the authority too";
    EXPECT_EQ(strike.GetStrikeModel(), nullptr) << "the column is for clients to see";
    EXPECT_FALSE(CameraShook(*robot, 10.0f, 0.005f, 0.2f, 0.0f));
    std::vector<int> tickUpdates;
    int health = World().AccessObject(inner)->GetCurrentHealth();
    // Counts updates from the end of the cast and notes each one in which inner lost health. Both
    // units' health is read before and after the same Tick, so the checks also show that they are
    // hit in the same update.
    for (int update = 1; strike.GetState() == Spell::kDelay; ++update) {
        const int outerBefore = World().AccessObject(outer)->GetCurrentHealth();
        Tick();
        const int now = World().AccessObject(inner)->GetCurrentHealth();
        if (now != health) {
            EXPECT_EQ(health - now, strike.GetDamagePerTick()) << "one event per unit per tick";
            EXPECT_EQ(outerBefore - World().AccessObject(outer)->GetCurrentHealth(), strike.GetDamagePerTick());
            tickUpdates.push_back(update);
        }
        health = now;
    }
    ASSERT_FALSE(tickUpdates.empty());
    // 0.1 s is 6 updates at 60 a second, and the interval has to be exceeded, so the damage falls
    // on the seventh.
    for (std::size_t i = 1; i < tickUpdates.size(); ++i)
        EXPECT_EQ(tickUpdates[i] - tickUpdates[i - 1], 7) << "more than 0.1 s at 60 updates a second";
    // The strike runs for about 10 s, or 600 updates; one tick of damage every 7 gives about 85,
    // and the bounds leave room for the first and last.
    EXPECT_GE(tickUpdates.size(), 84u);
    EXPECT_LE(tickUpdates.size(), 87u);
    EXPECT_EQ(World().AccessObject(beyond)->GetCurrentHealth(), 5000);
    EXPECT_EQ(World().AccessObject(carrier)->GetCurrentHealth(), 5000) << "energy units are spared";
    EXPECT_TRUE(RunToEnd(1.0f));
}

TEST_F(SpellAreaTest, OnAClientTheIonStrikeFlashesTheSkyShowsItsColumnAndPostsNothing)
{
    // The authority test above leaves this out. With a local player set, the same strike shows its
    // column and changes the sky, but leaves health alone.
    SetLocalPlayer(0);
    GiveTheClientALevelSky();
    const Vector3 target(10, 0, 10);
    const int inner = UnitAt("CLASS_MELEE_UNIT", 1, target + Vector3(5, 0, 0));
    // Counted with the unit in place but before the cast, so the equality at the end shows that
    // the strike added nothing lasting.
    const int nodes = NodesInScene();
    ASSERT_TRUE(Spells().CastPositionSpell(0, Enum("SPELL_ION_STRIKE"), target));
    Tick();
    SpellIonStrike& strike = *Only<SpellIonStrike>();
    while (strike.GetState() == Spell::kCasting)
        Tick();
    EXPECT_TRUE(CameraShook(*robot, 10.0f, 0.005f, 0.2f, 0.0f));
    EXPECT_TRUE(CameraShook(*zombie, 10.0f, 0.005f, 0.2f, 0.0f));
    EXPECT_EQ(strike.GetBuildEmitter(), nullptr);
    ASSERT_NE(strike.GetStrikeModel(), nullptr);
    // Part of the strike's model, so it is read only while the spell runs; the last use comes
    // before RunToEnd.
    tessel::ModelNode& column = strike.GetStrikeModel()->GetNode();
    EXPECT_TRUE(GetScene().Contains(&column));
    EXPECT_NE(column.staticMesh, nullptr) << "ion_strike.x from the media";
    EXPECT_FLOAT_EQ(column.GetPosition().x, target.x);
    EXPECT_FLOAT_EQ(column.GetPosition().z, target.z);
    EXPECT_FLOAT_EQ(column.GetTransform().GetScale().y, 10.0f);
    EXPECT_FLOAT_EQ(column.GetTransform().GetScale().x, 2.5f);
    EXPECT_EQ(Sun().turbidity, 0.0f);
    EXPECT_EQ(Sun().intensity, 2000.0f);
    EXPECT_TRUE(Sun().IsChanged());
    // Halfway through the strike the sky is halfway back, and the column has turned.
    const float yaw = column.GetTransform().GetYaw();
    Ticks(300);
    // The sky moves evenly from the flash to its normal state over 10 s. After 300 ticks, or 5 s,
    // turbidity is halfway from 0 to 8, at 4, and intensity halfway from 2000 to 100, at 1050.
    // Intensity falls by about 3 per tick, so the tolerance of 20 allows for some six ticks.
    EXPECT_NEAR(Sun().turbidity, 4.0f, 0.1f);
    EXPECT_NEAR(Sun().intensity, 1050.0f, 20.0f);
    EXPECT_NE(column.GetTransform().GetYaw(), yaw);
    ASSERT_TRUE(RunToEnd(6.0f));
    EXPECT_NEAR(Sun().turbidity, 8.0f, 0.1f);
    EXPECT_NEAR(Sun().intensity, 100.0f, 20.0f);
    EXPECT_EQ(World().AccessObject(inner)->GetCurrentHealth(), 5000) << "no damage on a client";
    Tick();
    EXPECT_EQ(NodesInScene(), nodes) << "the column is gone";
}

TEST_F(SpellAreaTest, ClearingTheSpellsLetsGoOfEveryModelAndEmitter)
{
    SetLocalPlayer(0);
    GiveTheClientALevelSky();
    const int own = UnitAt("CLASS_MELEE_UNIT", 0, Vector3(5, 0, 5));
    const int node = AddEnergyNode(-1, Vector3(-5, 0, 5));
    Ticks(2);
    // Both counts are taken after the units have settled and before the first cast; the clear has
    // to bring the world back to exactly these.
    const int nodes = NodesInScene();
    const int emitters = World().GetParticleSystemManager()->LiveEmitterCount();
    // A strike past its release, a meteor and a pulse in flight, a glow and rising crosses.
    ASSERT_TRUE(Spells().CastPositionSpell(0, Enum("SPELL_ION_STRIKE"), Vector3(20, 0, 0)));
    Ticks(static_cast<int>(5.5f / kTick));
    ASSERT_TRUE(Spells().CastPositionSpell(1, Enum("SPELL_METEOR"), Vector3(-20, 0, 0)));
    // By now the strike was cast 10.6 s ago and is still burning, while the meteor has only just
    // been launched and has not come down. Changing either wait can let a spell end before the
    // clear, or leave it still casting.
    Ticks(static_cast<int>(5.1f / kTick));
    ASSERT_TRUE(Spells().CastPositionSpell(0, Enum("SPELL_EMP"), Vector3(0, 0, 40)));
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_CAPTURE"), node));
    ASSERT_TRUE(Spells().CastSpell(1, Enum("SPELL_HEAL"), own));
    Ticks(3);
    EXPECT_GT(NodesInScene(), nodes);
    EXPECT_GE(World().GetParticleSystemManager()->LiveEmitterCount(), emitters + 4);
    // Five spells were cast, and at least four must still be running for the clear to have
    // something to let go of.
    EXPECT_GE(Spells().GetActiveSpellCount(), 4u);
    Spells().ClearSpells();
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_EQ(Spells().GetFollowers().Count(), 0u);
    // Emitters that are let go may need time to end, so the counts are compared only after this.
    LetDeathEffectsEnd();
    EXPECT_EQ(NodesInScene(), nodes) << "the column and the rock are out of the scene";
    EXPECT_EQ(World().GetParticleSystemManager()->LiveEmitterCount(), emitters) << "the casting glow too";
    EXPECT_TRUE(robot->CanAct()) << "a cast cleared before it was done frees its caster";
}

}  // namespace
