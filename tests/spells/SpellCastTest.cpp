// Casting: on the authority a cast runs its check and only a cast that passes and makes a spell is paid for; a
// client makes the spell it is told of, unchecked and free. Casts arrive through the events' spell hook.
#include "SpellsFixture.h"

#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Spell.h"
#include "gravelmarch/Game/SpellManager.h"

#include <gtest/gtest.h>

#include <functional>

using math::Vector3;

namespace {

// Heroes are kept as pointers because the tests read their energy and cells, while units are kept
// as the object ids that casts take. The robot hero stands at the origin, so the position of a
// target is also its offset from the caster.
class SpellCastTest : public SpellsFixture {
protected:
    void SetUp() override
    {
        SpellsFixture::SetUp();
        Arrange();
    }

    // Runs once from SetUp() and again before each case of the tests that loop over a table. It
    // replaces both hero pointers and both ids, so nothing read from them earlier may be used
    // afterwards.
    void Arrange()
    {
        World().ClearAllObjects();
        // Reloading the content undoes what a case redefined. Without it the SPELL_CAPTURE with an
        // empty class list would still be in force for the cases that follow.
        RunLua("dofile('../Scripts/Spells.lua')");
        robot = MakeHero("ROBOT_QUADE", 0, Vector3(0, 0, 0), 4);
        zombie = MakeHero("ZOMBIE_KAI", 1, Vector3(0, 0, 300), 4);
        enemy = MakeUnit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, 0));
        own = MakeUnit("CLASS_MELEE_UNIT", 0, Vector3(0, 0, 10));
        // Enough for a melee unit (one cell), not for a flying one (two).
        robot->SetNumPowerCells(1);
    }

    // Reads the price from the loaded content, so a changed price needs no change here. The spell
    // must be defined, since the result of the lookup is dereferenced.
    float Cost(const char* spell) { return Spells().FindSpell(Enum(spell))->cost; }

    HeroUnit* robot = nullptr;
    HeroUnit* zombie = nullptr;
    int enemy = -1;
    int own = -1;
};

struct CastCase {
    const char* name;
    std::function<bool()> cast;
};

TEST_F(SpellCastTest, ACastThatFailsItsCheckOrMakesNoSpellCostsNothing)
{
    // The lambdas capture this and not the heroes, so they read the members when called, after
    // Arrange() has replaced them.
    const CastCase cases[] = {
        {"out of range", [this] { return Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), zombie->GetObjectID()); }},
        {"not the hero's spell", [this] { return Spells().CastSpell(0, Enum("SPELL_HEAL"), own); }},
        {"a friendly spell on an enemy", [this] { return Spells().CastSpell(0, Enum("SPELL_HASTE"), enemy); }},
        {"capture of a hero",
         [this] {
             // The empty class list keeps the spell's own list from refusing the hero, which
             // leaves the rule against capturing heroes to do it.
             RunLua("GetSpellMgr():AddSpell(SPELL_CAPTURE, {}, -1, 1, 1000, SPELL_TYPE_NONE)");
             return Spells().CastSpell(0, Enum("SPELL_CAPTURE"), zombie->GetObjectID());
         }},
        {"a summon without the cells", [this] { return Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_NAUTILUS")); }},
        {"a summon of the other faction",
         [this] { return Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ZOMBIE_BRAWLER")); }},
        {"a defined and learnt spell type no spell class answers",
         [this] {
             // A type of the tests' own: a definition stays for the rest of the run.
             RunLua("GetSpellMgr():AddSpell(55, {}, -1, 5, 100, SPELL_TYPE_FRIENDLY)");
             // Without this the cast would be refused as unknown. Once it is learnt, the cast gets
             // as far as making the spell and fails there, which shows that energy is not taken
             // before a spell exists.
             robot->AddKnownSpell(55, 1);
             return Spells().CastSpell(0, 55, own);
         }},
        {"a target spell cast at a point",
         [this] { return Spells().CastPositionSpell(0, Enum("SPELL_HASTE"), Vector3(5, 0, 0)); }},
        {"a point beyond the range",
         [this] { return Spells().CastPositionSpell(0, Enum("SPELL_EMP"), Vector3(0, 0, 500)); }},
        {"a player without a hero", [this] { return Spells().CastSpell(7, Enum("SPELL_LIGHTNING"), enemy); }},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        const float energy = robot->GetEnergy();
        const int cells = robot->GetNumPowerCells();
        EXPECT_FALSE(c.cast());
        // Exact comparison is right here: a refused cast must leave the value untouched, so no
        // rounding can come in.
        EXPECT_EQ(robot->GetEnergy(), energy);
        EXPECT_EQ(robot->GetNumPowerCells(), cells);
        EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    }
}

TEST_F(SpellCastTest, AnAllowedCastPaysItsCostAndRuns)
{
    struct PaidCase {
        const char* name;
        std::function<bool()> cast;
        // The cost is a function because it is looked up after Arrange() has reloaded the content,
        // and because a summon is priced by FindSummon() and not by the definition of
        // SPELL_SUMMON.
        std::function<float()> cost;
    } const cases[] = {
        {"at a target", [this] { return Spells().CastSpell(0, Enum("SPELL_LIGHTNING"), enemy); },
         [this] { return Cost("SPELL_LIGHTNING"); }},
        {"at a point", [this] { return Spells().CastPositionSpell(0, Enum("SPELL_EMP"), Vector3(20, 0, 0)); },
         [this] { return Cost("SPELL_EMP"); }},
        {"a summon pays the summon's cost",
         [this] {
             // Arrange() leaves a single cell; three keep the cell test from deciding this case.
             robot->SetNumPowerCells(3);
             // For a summon the target argument carries the unit type to make, not an object id.
             return Spells().CastSpell(0, Enum("SPELL_SUMMON"), Enum("ROBOT_GUNNER"));
         },
         [this] { return Spells().FindSummon(Enum("ROBOT_GUNNER"))->cost; }},
    };
    for (const PaidCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        const float energy = robot->GetEnergy();
        EXPECT_TRUE(c.cast());
        EXPECT_FLOAT_EQ(robot->GetEnergy(), energy - c.cost());
        // Ends the test here if no spell was made, before the lines below dereference it.
        ASSERT_NE(OnlySpell(), nullptr);
        EXPECT_EQ(OnlySpell()->GetCaster(), robot);
        EXPECT_EQ(OnlySpell()->GetState(), Spell::kNew) << "a spell starts itself on its first update";
    }
}

TEST_F(SpellCastTest, AClientMakesTheSpellItIsToldOfUncheckedAndFree)
{
    // Heroes and units are already in place from SetUp(); from here on the same cast calls take
    // the client's path.
    SetLocalPlayer(0);
    const float energy = robot->GetEnergy();
    // The robot hero knows no heal and a client need not know the definition; the server decided.
    EXPECT_TRUE(Spells().CastSpell(0, Enum("SPELL_HEAL"), own));
    // The caster is player 1 although the local player is 0, and the point lies 600 from the
    // zombie hero at z 300. A client has to show casts of heroes that are not its own.
    EXPECT_TRUE(Spells().CastPositionSpell(1, Enum("SPELL_METEOR"), Vector3(0, 0, 900)));
    EXPECT_EQ(robot->GetEnergy(), energy);
    EXPECT_EQ(Spells().GetActiveSpellCount(), 2u);
    // Unchecked does not mean that anything goes: a cast still needs a hero, a class for the
    // spell, and a class that takes a point when cast at one. The count of two below shows that
    // these three added nothing.
    EXPECT_FALSE(Spells().CastSpell(7, Enum("SPELL_HEAL"), own)) << "no hero to cast with";
    EXPECT_FALSE(Spells().CastSpell(0, Enum("SPELL_SHIELD"), own)) << "no spell class";
    EXPECT_FALSE(Spells().CastPositionSpell(0, Enum("SPELL_HEAL"), Vector3())) << "not a position spell";
    EXPECT_EQ(Spells().GetActiveSpellCount(), 2u);
}

TEST_F(SpellCastTest, CastEventsReachTheSpellManagerOnTheAuthority)
{
    // The event carries player, target, spell, whereas CastSpell() takes player, spell, target.
    // The handler has to swap the last two.
    Events().SendEvent(Enum("CAST_ID_SPELL"), Event::Value(0), Event::Value(enemy), Event::Value(Enum("SPELL_LIGHTNING")));
    Events().SendEvent(Enum("CAST_POSITION_SPELL"), Event::Value(0), Event::Value(Vector3(20, 0, 5)),
                       Event::Value(Enum("SPELL_EMP")));
    // Refused: the zombie hero is far beyond its reach.
    Events().SendEvent(Enum("CAST_ID_SPELL"), Event::Value(1), Event::Value(enemy), Event::Value(Enum("SPELL_SWARM")));
    // Hands out the events sent above, so the results are looked at only after it.
    Events().Update();
    // Must be fatal, because the next lines index the first two entries. They also expect the
    // spells in the order in which the events were sent.
    ASSERT_EQ(Spells().GetActiveSpellCount(), 2u);
    EXPECT_EQ(Spells().GetActiveSpells()[0]->GetTargetID(), enemy);
    EXPECT_EQ(Spells().GetActiveSpells()[1]->GetTargetPosition(), Vector3(20, 0, 5));
    // Both costs come off a full bar. No Tick() runs in this test, so only the casts account for
    // the difference.
    EXPECT_FLOAT_EQ(robot->GetEnergy(), robot->GetStatMaxEnergy() - Cost("SPELL_LIGHTNING") - Cost("SPELL_EMP"));
    EXPECT_EQ(zombie->GetEnergy(), zombie->GetStatMaxEnergy());
    // The hook the server's cast handlers and a client's cast messages use answers as the cast did.
    const EventManager::SpellCasting& hook = Events().GetSpellCasting();
    EXPECT_TRUE(hook.castOnTarget(0, Enum("SPELL_HASTE"), own));
    EXPECT_FALSE(hook.castAtPosition(0, Enum("SPELL_EMP"), Vector3(0, 0, 900)));
}

TEST_F(SpellCastTest, CheckCastSaysWhatACastWouldAnswer)
{
    EXPECT_EQ(CheckName(Spells().CheckCast(0, Enum("SPELL_LIGHTNING"), enemy)), "CHECK_ALLOWED");
    EXPECT_EQ(CheckName(Spells().CheckCast(0, Enum("SPELL_LIGHTNING"), own)), "CHECK_INVALID_TARGET");
    // Haste is defined and known to this hero, yet at a point it is answered as not found, because
    // it is a target spell.
    EXPECT_EQ(CheckName(Spells().CheckPositionCast(0, Enum("SPELL_HASTE"), Vector3(1, 0, 0))), "CHECK_NOT_FOUND");
    EXPECT_EQ(CheckName(Spells().CheckPositionCast(0, Enum("SPELL_EMP"), Vector3(1, 0, 0))), "CHECK_ALLOWED");
    // Asking must have no effect, even where the answer was allowed: no spell is made and no
    // energy is taken.
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_EQ(robot->GetEnergy(), robot->GetStatMaxEnergy());
}

// Each tick moves haste on by one state: new after the cast, then delay, apply and finished, and
// the fourth tick removes it from the list.
TEST_F(SpellCastTest, SpellsRunToTheirEndAndLeaveTheListAFrameLater)
{
    ASSERT_TRUE(Spells().CastSpell(0, Enum("SPELL_HASTE"), own));
    Tick();
    EXPECT_EQ(OnlySpell()->GetState(), Spell::kDelay);
    Tick();
    EXPECT_EQ(OnlySpell()->GetState(), Spell::kApply);
    Tick();
    // The finished spell must still be listed on this frame; it goes on the next one.
    ASSERT_NE(OnlySpell(), nullptr);
    EXPECT_EQ(OnlySpell()->GetState(), Spell::kFinished);
    Tick();
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
}

}  // namespace
