// The target spells and the summon, cast by the content's heroes on a stepped clock: when each takes effect, what
// it does on the authority and on a client, and what becomes of a spell whose caster or target goes away.
#include "SpellsFixture.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/QuadManager.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ProjectileSpellMissile.h"
#include "gravelmarch/Game/ProjectileSpellSwarm.h"
#include "gravelmarch/Game/Spell.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Game/SpellSummon.h"
#include "gravelmarch/Game/StatusManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using math::Vector3;

namespace {

// A quarter second is exact in binary floating point, so steps add up to whole cast times without
// rounding: eight of them are exactly 2 s, and the update counts below rest on that.
constexpr float kStep = 0.25f;

// A robot hero of player 0 at the origin and a zombie hero of player 1 near it, both of the highest level, a
// unit of each and an unowned energy node, all within every spell's reach.
class SpellEffectsTest : public SpellsFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because Arrange needs its world, and the ground is laid
        // before anything is placed on it.
        SpellsFixture::SetUp();
        LayFlatGround();
        Arrange();
    }

    // Runs again within a test to start each case from fresh objects. It replaces every pointer
    // and id below, so a value copied before the call must not be used after it.
    void Arrange()
    {
        World().ClearAllObjects();
        robot = MakeHero("ROBOT_QUADE", 0, Vector3(0, 0, 0), 4);
        zombie = MakeHero("ZOMBIE_KAI", 1, Vector3(20, 0, 20), 4);
        enemy = MakeUnit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, 0));
        own = MakeUnit("CLASS_MELEE_UNIT", 0, Vector3(0, 0, 10));
        node = AddEnergyNode(-1, Vector3(0, 0, -10));
        robot->SetNumPowerCells(4);
    }

    BaseUnit* Unit(int id) { return dynamic_cast<BaseUnit*>(World().AccessObject(id)); }
    // The object is read without a null check, so the id must still be in the world. Tests that
    // remove an object ask the world whether it exists instead.
    int Health(int id) { return World().AccessObject(id)->GetCurrentHealth(); }
    int Owner(int id) { return World().GetObjectPlayerID(id); }
    int LiveBeams() { return World().GetParticleSystemManager()->GetBeams()->ListedCount(); }
    // Counts by dynamic type, so a projectile of a class derived from P would count too.
    template <class P>
    int ProjectilesOf()
    {
        int count = 0;
        for (Projectile* projectile : Projectiles())
            count += dynamic_cast<P*>(projectile) != nullptr ? 1 : 0;
        return count;
    }

    // Borrowed from the world, which drops both heroes in ClearAllObjects or RemoveObject. A test
    // that removes one must stop using its pointer.
    HeroUnit* robot = nullptr;
    HeroUnit* zombie = nullptr;
    int enemy = -1;
    int own = -1;
    int node = -1;
};

TEST_F(SpellEffectsTest, EachSpellTakesEffectTwoUpdatesAfterItsCastCompletes)
{
    struct Row {
        const char* spell;
        int player;
        // A function rather than an id, because the table is built once while Arrange makes new
        // objects for each row. The id has to be read after that.
        std::function<int()> target;
        float castTime;
        std::function<bool()> effect;
    };
    // The health MakeUnit gives by default. Each row starts the enemy at 700, so a heal of 300
    // ends at 1000 and a lightning hit of 200 ends at 500.
    const int full = 1000;
    const Row rows[] = {
        {"SPELL_HASTE", 0, [this] { return own; }, 0.0f,
         [this] { return Statuses().FindStatus(Enum("STATUS_HASTE"), own) != nullptr; }},
        {"SPELL_HEAL", 1, [this] { return enemy; }, 0.0f,
         [this, full] {
             return Health(enemy) == full;
         }},
        {"SPELL_CONVERT", 1, [this] { return own; }, 5.0f,
         [this] { return Owner(own) == -1; }},
        {"SPELL_CAPTURE", 0, [this] { return node; }, 10.0f,
         [this] { return Owner(node) == 0; }},
        {"SPELL_MISSILE", 0, [this] { return enemy; }, 2.0f,
         [this] { return ProjectilesOf<ProjectileSpellMissile>() == 1; }},
        {"SPELL_SWARM", 1, [this] { return own; }, 2.0f,
         [this] { return ProjectilesOf<ProjectileSpellSwarm>() == 1; }},
        {"SPELL_LIGHTNING", 0, [this] { return enemy; }, 6.0f,
         [this, full] { return Health(enemy) == full - 300 - 200; }},
        {"SPELL_SUMMON", 0, [] { return Enum("ROBOT_SCRAPPER"); }, 3.0f,
         [this] {
             // The summon is cast with a unit type, but the running spell's target id is that of
             // the unit it made. The unit exists early in the cast, so the effect to wait for is
             // that it can act. With no single running spell this yields null and counts as no
             // effect.
             const auto* spell = static_cast<SpellSummon*>(OnlySpell());
             const IBaseObject* unit = spell != nullptr ? World().AccessObject(spell->GetTargetID()) : nullptr;
             return unit != nullptr && unit->CanAct();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spell);
        Arrange();
        World().AccessObject(enemy)->SetHealthByRule(full - 300);
        HeroUnit* caster = row.player == 0 ? robot : zombie;
        ASSERT_TRUE(Spells().CastSpell(row.player, Enum(row.spell), row.target()));
        // The cast completes in the first update after more than the cast time (a time of 0: in the first).
        const int castDone = row.castTime == 0.0f ? 1 : static_cast<int>(row.castTime / kStep) + 2;
        // Covers the cast and the one update after it, in all of which the effect must be absent.
        // The caster is checked only before castDone, since the cast's completion releases it
        // ahead of the effect.
        for (int update = 1; update < castDone + 2; ++update) {
            Tick(kStep);
            ASSERT_FALSE(row.effect()) << "update " << update;
            if (row.castTime != 0.0f && update < castDone) {
                EXPECT_FALSE(caster->CanAct()) << "update " << update;
                EXPECT_TRUE(caster->IsCastEffectOn());
                EXPECT_EQ(caster->GetAnimation(), Spell::kCastAnimation);
            }
        }
        // The last update of the loop was castDone + 1, so the hero is already free while its
        // spell is still one update short of taking effect.
        EXPECT_TRUE(caster->CanAct());
        EXPECT_FALSE(caster->IsCastEffectOn());
        Tick(kStep);
        EXPECT_TRUE(row.effect()) << "update " << castDone + 2;
        // The spell outlives its effect briefly. It must have left the active list before the next
        // row, because OnlySpell gives null when two are running.
        Ticks(2, kStep);
        EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    }
}

TEST_F(SpellEffectsTest, AHealAddsThreeHundredUpToTheMaximum)
{
    struct Case {
        // The rows are a plain gain (50 + 300 = 350), a gain cut at the maximum (350 becomes 200),
        // a unit already full, and one that ends a single point short (199 + 300 = 499), which
        // shows that the cap does not round up.
        int health, maximum, expected;
    } const cases[] = {{50, 500, 350}, {50, 200, 200}, {500, 500, 500}, {199, 500, 499}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maximum));
        Arrange();
        IBaseObject* unit = World().AccessObject(enemy);
        unit->SetStatMaxHealth(c.maximum);
        unit->SetHealthByRule(c.health);
        ASSERT_TRUE(Spells().CastSpell(1, Enum("SPELL_HEAL"), enemy));
        // A heal has no cast time, so it completes in update 1 and takes effect in update 3,
        // however short the updates are.
        Ticks(3);
        EXPECT_EQ(unit->GetCurrentHealth(), c.expected);
    }
}

TEST_F(SpellEffectsTest, TheHealsCrossesFollowTheUnitAndEndWhenItLeaves)
{
    // The enemy is at full health here. The cast is still accepted and the crosses still appear,
    // so the test needs no wounded unit.
    ASSERT_TRUE(Spells().CastSpell(1, Enum("SPELL_HEAL"), enemy));
    Ticks(3);
    ASSERT_EQ(Spells().GetFollowers().Count(), 1u);
    EXPECT_EQ(SpawnCount(18), 1);
    PlaceAt(enemy, Vector3(30, 0, 4));
    Ticks(2);
    tessel::ParticleEmitter* crosses = nullptr;
    tessel::ParticleSystemManager& particles = *World().GetParticleSystemManager();
    // Walks the pool's list of live emitters by index until the end mark. One emitter of system 18
    // was spawned, so the match is unique. The pointer is kept over later updates and read even
    // after the emitter has ended.
    for (uint16_t i = particles.LiveEmitters().First(); i != tessel::PoolIndexList::kNone; i = particles.LiveEmitters().Next(i)) {
        if (particles.GetEmitter(i).systemId == 18)
            crosses = &particles.GetEmitter(i);
    }
    ASSERT_NE(crosses, nullptr);
    EXPECT_EQ(crosses->emitterType, 2);
    EXPECT_FLOAT_EQ(crosses->spawnRadius, 0.5f);
    EXPECT_EQ(crosses->GetPosition().x, 30.0f);
    // The unit leaves the world while the crosses still rise: they stop following and end.
    World().RemoveObject(enemy);
    // The ending takes two updates: the first drops the follower and turns following off, the
    // second finds the emitter no longer alive.
    Tick();
    EXPECT_EQ(Spells().GetFollowers().Count(), 0u);
    EXPECT_FALSE(crosses->followPosition);
    Tick();
    EXPECT_FALSE(crosses->alive);
}

TEST_F(SpellEffectsTest, LightningStrikesFromAboveAndOnlyTheAuthorityPostsItsDamage)
{
    // Player -1 stands for the authority and 0 for a client that plays the robot's side. The bolt
    // must show on both, while the damage event is posted on the authority alone.
    for (const int side : {-1, 0}) {
        SCOPED_TRACE(side == -1 ? "authority" : "client");
        Arrange();
        SetLocalPlayer(side);
        ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
        // The cast completes in update 26 and the bolt strikes in update 28; its events are read before the
        // world works them off.
        Ticks(static_cast<int>(6.0f / kStep) + 1, kStep);
        // The clock moves once by hand, to 6.25 s of casting, and stands still for the three
        // updates that follow. The wait between completion and strike is therefore counted in
        // updates, not in time. A full Tick would also run the event manager and use up the damage
        // event.
        clock.StepSeconds(kStep);
        const int beams = LiveBeams();
        for (int update = 26; update <= 28; ++update)
            Spells().Update();
        EXPECT_EQ(LiveBeams(), beams + 1);
        EXPECT_EQ(DamageEventsFor(enemy), side == -1 ? 1 : 0);
        // The unprocessed damage event is dropped so that it cannot reach the next side's count,
        // and the authority is restored before Arrange builds the world again.
        Events().ClearEvents();
        SetLocalPlayer(-1);
    }
}

TEST_F(SpellEffectsTest, CaptureThenConvertLeavesTheTargetUnowned)
{
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_CAPTURE"), enemy));
    ASSERT_TRUE(Spells().CastSpell(1, Enum("SPELL_CONVERT"), own));
    // Casting alone spawns no glow; it appears with the spell's first update.
    EXPECT_EQ(SpawnCount(21), 0);
    Tick(kStep);
    EXPECT_EQ(SpawnCount(21), 1) << "a glow marks the captured target while the hero casts";
    EXPECT_EQ(SpawnCount(22), 1);
    // With the update above this makes 51. The 5 s convert takes effect in update 24 and the 10 s
    // capture in update 44, so both are over.
    Ticks(50, kStep);
    EXPECT_EQ(Owner(enemy), 0);
    EXPECT_EQ(Owner(own), -1);
    ASSERT_TRUE(Spells().CastSpell(1, Enum("SPELL_CONVERT"), enemy));
    // The enemy now belongs to player 0, which makes it a target for the zombie's convert. That
    // needs 24 updates, and the rest let the glows end.
    Ticks(30, kStep);
    EXPECT_EQ(Owner(enemy), -1);
    EXPECT_EQ(LiveEmittersOf(21) + LiveEmittersOf(22), 0) << "every glow has ended";
}

TEST_F(SpellEffectsTest, ASummonedUnitAppearsFrozenInFrontOfTheHeroAndIsReleasedAfterItsTime)
{
    robot->SetFacing(Vector3(0, 0, 1));
    // Read before the cast, because the price is already gone from the hero after the first
    // update.
    const int cells = robot->GetNumPowerCells();
    const int unitType = Enum("ROBOT_GUNNER");
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_SUMMON"), unitType));
    Tick(kStep);
    const int id = OnlySpell()->GetTargetID();
    IBaseObject* unit = World().AccessObject(id);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetObjectType(), unitType);
    EXPECT_EQ(unit->GetPlayerID(), 0);
    EXPECT_FALSE(unit->CanAct());
    EXPECT_FLOAT_EQ(unit->GetPositionX(), robot->GetSummonPosition().x);
    EXPECT_FLOAT_EQ(unit->GetPositionZ(), robot->GetSummonPosition().z);
    EXPECT_FLOAT_EQ(unit->GetAtVector().z, robot->GetAtVector().z);
    EXPECT_EQ(robot->GetNumPowerCells(), cells - Spells().FindSummon(unitType)->powerCells);
    EXPECT_FLOAT_EQ(OnlySpell()->GetCastTime(), SpellSummon::CastTimeOf(unitType));
    // The loop ends only when the spell leaves the active list. The unit pointer stays usable
    // across it because a completed summon leaves its unit in the world.
    while (Spells().GetActiveSpellCount() > 0)
        Tick(kStep);
    EXPECT_TRUE(unit->CanAct());
    // A released unit's move target is the place where it stands, so it does not walk off by
    // itself.
    EXPECT_EQ(dynamic_cast<BaseUnit*>(unit)->GetTargetPos().x, unit->GetPositionX());
    EXPECT_EQ(dynamic_cast<BaseUnit*>(unit)->GetTargetPos().z, unit->GetPositionZ());
}

TEST_F(SpellEffectsTest, SummonCastTimesGoByUnitTypeAndAnUnknownTypeTakesNone)
{
    struct Case {
        const char* type;
        float seconds;
    } const cases[] = {{"ZOMBIE_BRAWLER", 3}, {"ZOMBIE_FLINGER", 3}, {"ZOMBIE_IMP", 4}, {"ZOMBIE_MAGGOT", 1},
                       {"ROBOT_SCRAPPER", 3}, {"ROBOT_GUNNER", 3},  {"ROBOT_NAUTILUS", 4}, {"ROBOT_CRAWLER", 1},
                       {"ROBOT_BASE", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SpellSummon::CastTimeOf(Enum(c.type)), c.seconds);
    }
    // A client casts what it is told: a type no hero summons is over at once.
    SetLocalPlayer(0);
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_BASE")));
    // With a cast time of 0 the first update completes the cast, and the spell is already in the
    // delay that precedes its effect.
    Tick();
    EXPECT_EQ(OnlySpell()->GetState(), Spell::kDelay);
}

TEST_F(SpellEffectsTest, OnAClientTheSummonerGetsItsSummonFlagAndNoUnitIsMade)
{
    SetLocalPlayer(0);
    const int objects = static_cast<int>(World().GetObjects().size());
    const int cells = robot->GetNumPowerCells();
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_CRAWLER")));
    Tick(kStep);
    EXPECT_EQ(static_cast<int>(World().GetObjects().size()), objects);
    EXPECT_FALSE(robot->TakeSummonFlag());
    // A crawler takes 1 s: the cast completes in update 6 and the effect comes in update 8. Nine
    // updates have run by now, whereas the check above came after only one.
    Ticks(8, kStep);
    EXPECT_TRUE(robot->TakeSummonFlag());
    EXPECT_EQ(robot->GetNumPowerCells(), cells) << "the server counts the cells";
}

TEST_F(SpellEffectsTest, ACancelledSummonTakesItsUnitAwayAndGivesTheCellsBack)
{
    const int cells = robot->GetNumPowerCells();
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_SCRAPPER")));
    Tick();
    const int id = OnlySpell()->GetTargetID();
    ASSERT_TRUE(World().ObjectExists(id));
    // The 3 s cast is only one short tick old. No update follows, so End itself must remove the
    // unit, return the cells and free the hero.
    OnlySpell()->End();
    EXPECT_FALSE(World().ObjectExists(id));
    EXPECT_EQ(robot->GetNumPowerCells(), cells);
    EXPECT_TRUE(robot->CanAct());
    EXPECT_EQ(robot->GetAnimation(), Spell::kIdleAnimation);
}

TEST_F(SpellEffectsTest, ACasterThatLeavesTheWorldMidCastIsNeverReadAgain)
{
    // One hero runs two casts at once, so its removal has to be handled by both spells, 1 s into
    // casts of 10 s and 2 s.
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_CAPTURE"), node));
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_MISSILE"), enemy));
    Ticks(4, kStep);
    World().RemoveObject(robot->GetObjectID());
    robot = nullptr;
    // Fifteen seconds, well past update 44 where the capture would have taken effect. Spells
    // without a caster must still run out and leave the list.
    Ticks(60, kStep);
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_EQ(Owner(node), -1) << "nobody left to take it";
    EXPECT_EQ(ProjectilesOf<ProjectileSpellMissile>(), 0) << "nobody left to launch from";
}

TEST_F(SpellEffectsTest, AConvertedCasterFinishesItsCastAndItsPlayerIsAnsweredAsHeroless)
{
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    Ticks(4, kStep);
    // A script (or a rule) hands the hero to nobody while it casts.
    robot->SetPlayerID(-1);
    Ticks(40, kStep);
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    // The hero is still in the world but no longer belongs to player 0. A player without a hero
    // gets the same answer as one whose hero is dead, for target spells and summons alike.
    EXPECT_EQ(CheckName(Spells().CheckTargetSpell(0, enemy, Enum("SPELL_LIGHTNING"))), "CHECK_HERO_DEAD");
    EXPECT_FALSE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    EXPECT_EQ(CheckName(Spells().CheckSummon(0, Enum("ROBOT_SCRAPPER"))), "CHECK_HERO_DEAD");
}

TEST_F(SpellEffectsTest, AHeroThatDiesWhileCastingStaysFrozenForItsWholeDeath)
{
    RunLua("REVIVE_ENERGY_FRACTION = 2");  // no revive during the test
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_MISSILE"), enemy));
    Ticks(4, kStep);
    robot->Destroy();
    // The 2 s cast completes during the freeze and must not let the dead hero move.
    for (int tick = 0; tick < 20 && Spells().GetActiveSpellCount() > 0; ++tick)
        Tick(kStep);
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_FALSE(robot->CanAct());
    EXPECT_TRUE(robot->IsDeathFrozen());
    // Waits the whole death duration anew, plus two steps, so the freeze is over however much of
    // it passed in the loop above.
    Ticks(static_cast<int>(Enum("DEATH_DURATION") / kStep) + 2, kStep);
    EXPECT_FALSE(robot->IsDeathFrozen());
    EXPECT_TRUE(robot->CanAct()) << "the dead hero roams once its freeze is over";
}

TEST_F(SpellEffectsTest, OnlyTheLocalCastersClientPlaysCastSoundsAndAZombiesIsKeptPlaying)
{
    // Each call is logged by the first of its two sounds; nothing plays, so nothing is ever "still playing".
    RunLua("castLog = {} function PlayHeroCastSound(first, last) table.insert(castLog, first) return -1 end "
           "HUD_ZH_CAST1 = 101 HUD_ZH_CAST3 = 103 HUD_RH_CAST1 = 201 HUD_RH_CAST2 = 202 HUD_RH_CAST3 = 203");
    // Enum reads a global by name, so the length of the log is first stored in one.
    auto casts = [this] {
        RunLua("castCount = #castLog");
        return Enum("castCount");
    };
    auto lastCast = [this] {
        RunLua("lastCast = castLog[#castLog]");
        return Enum("lastCast");
    };
    // The authority plays nothing.
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    Ticks(5, kStep);
    EXPECT_EQ(casts(), 0);
    // Five steps are far short of the 6 s cast, so the spell is still running. It is cleared here
    // and below so that its sounds do not mix with the next count.
    Spells().ClearSpells();
    SetLocalPlayer(0);
    robot->SetLocalHero(true);
    RunLua("CURRENT_HERO_FACTION = FACTION_ROBOT");
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    Ticks(5, kStep);
    EXPECT_EQ(casts(), 1) << "a robot hero's cast sound plays once";
    EXPECT_EQ(lastCast(), 202);
    Spells().ClearSpells();
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_SCRAPPER")));
    Tick(kStep);
    EXPECT_EQ(casts(), 2);
    EXPECT_EQ(lastCast(), 201) << "the summon plays its own";
    Spells().ClearSpells();
    // The caster is still the robot hero; changing this global alone is enough to switch to the
    // zombie sounds.
    RunLua("CURRENT_HERO_FACTION = FACTION_ZOMBIE");
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    Ticks(5, kStep);
    // Started, then again in every step of the cast (the first update's included).
    EXPECT_EQ(casts(), 2 + 1 + 5) << "a zombie hero's sound is started again whenever it has stopped";
    EXPECT_EQ(lastCast(), 101);
    Spells().ClearSpells();
    robot->SetLocalHero(false);
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy));
    Ticks(5, kStep);
    EXPECT_EQ(casts(), 8) << "another player's hero plays nothing here";
}

}  // namespace
