// The checks a cast must pass, with the content's spells: each kind tests in its fixed order and the first test
// that fails names the answer. Beside the order as the game defines it, the checks refuse what the server must not
// take on a client's word: spells the hero has not learnt by its level, summons of the other faction's units (or
// of anything that is no unit), capture and convert of heroes and main bases, and casts by a player without a hero.
#include "SpellsFixture.h"

#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using math::Vector3;

namespace {

// A robot hero of player 0 at the origin that knows every robot spell, a zombie hero of player 1 far off, and
// a few things to cast at.
class SpellChecksTest : public SpellsFixture {
protected:
    void SetUp() override
    {
        SpellsFixture::SetUp();
        Arrange();
    }

    // A fresh world with the spells as the content defines them.
    void Arrange()
    {
        World().ClearAllObjects();
        // Several cases redefine a spell, and this puts the content's version back. For example,
        // one case limits lightning to flying units, and the next needs lightning's empty class
        // list again to hit a base.
        RunLua("dofile('../Scripts/Spells.lua')");
        robot = MakeHero("ROBOT_QUADE", 0, Vector3(0, 0, 0), 4);
        zombie = MakeHero("ZOMBIE_KAI", 1, Vector3(0, 0, 200), 4);
        // A failed ASSERT returns from Arrange() only, not from the test that called it. Here it
        // keeps GetLevel() from being called on a null hero.
        ASSERT_NE(robot, nullptr);
        ASSERT_NE(zombie, nullptr);
        // Which spells a hero knows depends on its level, so the cases that expect an allowed cast
        // rest on this.
        ASSERT_EQ(robot->GetLevel(), 4);
        // The three units and the node each stand 10 from the robot hero, on different sides, so
        // distance refuses a cast only where a case moves something.
        enemy = MakeUnit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, 0));
        own = MakeUnit("CLASS_MELEE_UNIT", 0, Vector3(0, 0, 10));
        unowned = MakeUnit("CLASS_MELEE_UNIT", -1, Vector3(-10, 0, 0));
        node = AddEnergyNode(-1, Vector3(0, 0, -10));
        // The capture case needs a target that would fail the alive test. If the node counted as
        // alive, that case would pass without showing the exception made for capture.
        ASSERT_FALSE(World().ObjectAlive(node)) << "an unowned node does not count as alive";
    }

    float Cost(const char* spell) { return Spells().FindSpell(Enum(spell))->cost; }
    // Cases on the edge of the range are built from this value, so they stay on the edge when the
    // content changes.
    float Range(const char* spell) { return Spells().FindSpell(Enum(spell))->range; }
    // Always asks for player 0, the robot hero. CheckTargetSpell() takes the target before the
    // spell, the reverse of the cast calls, and both are plain ints, so a swap would compile.
    int Target(const char* spell, int target) { return Spells().CheckTargetSpell(0, target, Enum(spell)); }
    int At(const char* spell, const Vector3& p) { return Spells().CheckPositionSpell(0, p.x, p.y, p.z, Enum(spell)); }

    HeroUnit* robot = nullptr;
    HeroUnit* zombie = nullptr;
    int enemy = -1;
    int own = -1;
    int unowned = -1;
    int node = -1;
};

// The check first makes its own changes to the arranged world and then returns the code. Codes are
// compared by name, so a failure prints a readable answer.
struct CheckCase {
    const char* name;
    std::function<int()> check;
    const char* expected;
};

// To pin down the order, some cases break two rules at once, and the answer tells which test ran
// first. They show death ahead of a missing target and an undefined spell, immobility ahead of the
// summon branch, energy ahead of range, and range ahead of targeting.
TEST_F(SpellChecksTest, TargetChecksAnswerTheFirstTestThatFails)
{
    // The table is built once, before the loop arranges the world again for each case. The lambdas
    // therefore capture this and read the heroes and ids when they run.
    const CheckCase cases[] = {
        {"allowed", [this] { return Target("SPELL_LIGHTNING", enemy); }, "CHECK_ALLOWED"},
        {"dead before anything, an undefined spell too",
         [this] {
             // Three things are wrong at once: the hero is dead, 999 is no object and 77 is no
             // spell. Only the first may be answered.
             robot->Destroy();
             return Spells().CheckTargetSpell(0, 999, 77);
         },
         "CHECK_HERO_DEAD"},
        {"a player without a hero is answered as dead", [this] { return Spells().CheckTargetSpell(5, enemy, Enum("SPELL_LIGHTNING")); },
         "CHECK_HERO_DEAD"},
        {"immobile before the summon branch",
         [this] {
             // The hero also lacks the cells for this summon, as the next case shows, so the
             // answer proves that immobility is tested before the summon check is entered.
             robot->SetCanAct(false);
             return Target("SPELL_SUMMON", Enum("ROBOT_SCRAPPER"));
         },
         "CHECK_HERO_IMMOBILE"},
        {"a summon is answered by the summon check",
         [this] { return Target("SPELL_SUMMON", Enum("ROBOT_SCRAPPER")); }, "CHECK_NOT_ENOUGH_POWER_CELLS"},
        {"a missing target, for every spell", [this] { return Target("SPELL_LIGHTNING", 999); }, "CHECK_INVALID_TARGET"},
        {"a missing target for capture too", [this] { return Target("SPELL_CAPTURE", 999); }, "CHECK_INVALID_TARGET"},
        {"a target that is not alive",
         [this] {
             // Only the flag changes and the object is not removed, so this tests something other
             // than the missing target above.
             World().AccessObject(enemy)->SetAlive(false);
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_INVALID_TARGET"},
        {"capture of an unowned energy node passes the alive test",
         [this] { return Target("SPELL_CAPTURE", node); }, "CHECK_ALLOWED"},
        {"an undefined spell", [this] { return Target("SPELL_SHIELD", enemy); }, "CHECK_NOT_FOUND"},
        {"a spell of the other hero's", [this] { return Target("SPELL_HEAL", own); }, "CHECK_NOT_FOUND"},
        {"a spell not yet learnt at the hero's level",
         [this] {
             // Same spell and same target as the allowed case, but cast by a level 1 hero of
             // player 2. The level is what turns the answer into not found.
             MakeHero("ROBOT_QUADE", 2, Vector3(0, 0, 5), 1);
             return Spells().CheckTargetSpell(2, enemy, Enum("SPELL_LIGHTNING"));
         },
         "CHECK_NOT_FOUND"},
        {"energy below the cost",
         [this] {
             // Half a point short of the price is enough to be refused; the next case shows that
             // the exact price is accepted, which leaves the hero with nothing after paying.
             robot->SetEnergy(Cost("SPELL_LIGHTNING") - 0.5f);
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_NOT_ENOUGH_ENERGY"},
        {"energy equal to the cost",
         [this] {
             robot->SetEnergy(Cost("SPELL_LIGHTNING"));
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_ALLOWED"},
        {"energy before range",
         [this] {
             // Both energy and distance are wrong here, and energy must be the one named.
             robot->SetEnergy(0.0f);
             PlaceAt(enemy, Vector3(500, 0, 0));
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_NOT_ENOUGH_ENERGY"},
        {"beyond the range",
         [this] {
             // The hero is at the origin, so the x value is the distance. A range of 40 would put
             // the target at 40.5.
             PlaceAt(enemy, Vector3(Range("SPELL_LIGHTNING") + 0.5f, 0, 0));
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_OUT_OF_RANGE"},
        {"exactly at the range",
         [this] {
             // The range is inclusive: a target at exactly that distance can be hit.
             PlaceAt(enemy, Vector3(Range("SPELL_LIGHTNING"), 0, 0));
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_ALLOWED"},
        {"range before targeting",
         [this] {
             // At its usual place this unit is refused as an invalid target, as the next case
             // shows. Moved to 500 it breaks both rules, and the range is answered.
             PlaceAt(own, Vector3(0, 0, 500));
             return Target("SPELL_LIGHTNING", own);
         },
         "CHECK_OUT_OF_RANGE"},
        {"hostile on one's own", [this] { return Target("SPELL_LIGHTNING", own); }, "CHECK_INVALID_TARGET"},
        {"hostile on an unowned unit", [this] { return Target("SPELL_LIGHTNING", unowned); }, "CHECK_INVALID_TARGET"},
        {"friendly on an enemy", [this] { return Target("SPELL_HASTE", enemy); }, "CHECK_INVALID_TARGET"},
        {"friendly on an unowned unit", [this] { return Target("SPELL_HASTE", unowned); }, "CHECK_INVALID_TARGET"},
        {"friendly on one's own", [this] { return Target("SPELL_HASTE", own); }, "CHECK_ALLOWED"},
        {"neutral on an unowned unit",
         [this] {
             // Haste is redefined and not replaced by another spell because the robot hero already
             // knows it. Its knowledge goes by spell type, so the new definition is castable at
             // once.
             RunLua("GetSpellMgr():AddSpell(SPELL_HASTE, {}, -1, 1, 30, SPELL_TYPE_NEUTRAL)");
             return Target("SPELL_HASTE", unowned);
         },
         "CHECK_ALLOWED"},
        {"neutral on an owned unit",
         [this] {
             // The counterpart of the case above: neutral means owned by nobody, so even the
             // caster's own unit is refused.
             RunLua("GetSpellMgr():AddSpell(SPELL_HASTE, {}, -1, 1, 30, SPELL_TYPE_NEUTRAL)");
             return Target("SPELL_HASTE", own);
         },
         "CHECK_INVALID_TARGET"},
        {"a class outside the spell's list",
         [this] {
             // The enemy is a melee unit and only flying ones are listed. It is hostile and 10
             // away, so the class list alone refuses it.
             RunLua("GetSpellMgr():AddSpell(SPELL_LIGHTNING, {CLASS_FLYING_UNIT}, -1, 1, 40, SPELL_TYPE_HOSTILE)");
             return Target("SPELL_LIGHTNING", enemy);
         },
         "CHECK_INVALID_TARGET"},
        {"an empty class list allows any class",
         [this] {
             // A base is no unit class, yet the content's lightning lists no classes and so may
             // hit it.
             const int base = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(20, 0, 0), -1);
             return Target("SPELL_LIGHTNING", base);
         },
         "CHECK_ALLOWED"},
        {"capture never takes a hero, whatever the class list",
         [this] {
             // The content gives capture a class list, which might refuse the hero by itself.
             // Emptying it shows that the rule about heroes holds without any help from the
             // scripts.
             RunLua("GetSpellMgr():AddSpell(SPELL_CAPTURE, {}, -1, 1, 500, SPELL_TYPE_NONE)");
             return Target("SPELL_CAPTURE", zombie->GetObjectID());
         },
         "CHECK_INVALID_TARGET"},
        {"capture never takes a main base",
         [this] {
             RunLua("GetSpellMgr():AddSpell(SPELL_CAPTURE, {}, -1, 1, 500, SPELL_TYPE_NONE)");
             // The base belongs to the enemy and stands only 20 away, so being a main base is what
             // rules it out.
             const int base = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(20, 0, 0), -1);
             return Target("SPELL_CAPTURE", base);
         },
         "CHECK_INVALID_TARGET"},
        {"convert never takes a hero",
         [this] {
             RunLua("GetSpellMgr():AddSpell(SPELL_CONVERT, {}, -1, 1, 500, SPELL_TYPE_HOSTILE)");
             // Without this the answer could be that the spell was not found, and the rule about
             // heroes would never be reached.
             robot->AddKnownSpell(Enum("SPELL_CONVERT"), 1);
             return Target("SPELL_CONVERT", zombie->GetObjectID());
         },
         "CHECK_INVALID_TARGET"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases kill the hero, drain its energy and move units, so each one needs a new world.
        Arrange();
        EXPECT_EQ(CheckName(c.check()), c.expected);
    }
}

// There is no target to examine here, so the tests for immobility, ownership and class have no
// place. Several cases differ from the target checks for that reason.
TEST_F(SpellChecksTest, PositionChecksTestDeathDefinitionEnergyAndRangeOnly)
{
    // Comparisons with this value are false, so a check that refused only when distance > range
    // would let it through. The last case demands that a point counts as in range only when the
    // comparison succeeds.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CheckCase cases[] = {
        {"allowed", [this] { return At("SPELL_EMP", Vector3(20, 0, 0)); }, "CHECK_ALLOWED"},
        {"dead first",
         [this] {
             // Spell 77 is undefined as well, so the answer shows that death is tested before the
             // definition.
             robot->Destroy();
             return Spells().CheckPositionSpell(0, 0, 0, 0, 77);
         },
         "CHECK_HERO_DEAD"},
        {"no hero", [this] { return Spells().CheckPositionSpell(5, 0, 0, 0, Enum("SPELL_EMP")); }, "CHECK_HERO_DEAD"},
        {"an immobile hero may cast at a point",
         [this] {
             // The same state refuses a cast at a target, so the two checks must not be merged
             // without keeping this difference.
             robot->SetCanAct(false);
             return At("SPELL_EMP", Vector3(20, 0, 0));
         },
         "CHECK_ALLOWED"},
        {"undefined", [this] { return At("SPELL_SHIELD", Vector3(20, 0, 0)); }, "CHECK_NOT_FOUND"},
        {"the other hero's", [this] { return At("SPELL_METEOR", Vector3(20, 0, 0)); }, "CHECK_NOT_FOUND"},
        {"energy",
         [this] {
             robot->SetEnergy(Cost("SPELL_ION_STRIKE") - 1.0f);
             return At("SPELL_ION_STRIKE", Vector3(500, 0, 0));
         },
         "CHECK_NOT_ENOUGH_ENERGY"},
        {"exactly at the range", [this] { return At("SPELL_EMP", Vector3(0, 0, Range("SPELL_EMP"))); }, "CHECK_ALLOWED"},
        {"beyond the range",
         [this] { return At("SPELL_EMP", Vector3(0, 0, Range("SPELL_EMP") + 0.5f)); }, "CHECK_OUT_OF_RANGE"},
        {"a point that is no number is never in range",
         [this, nan] { return At("SPELL_EMP", Vector3(nan, 0, 0)); }, "CHECK_OUT_OF_RANGE"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        EXPECT_EQ(CheckName(c.check()), c.expected);
    }
}

// Cases that are not about cells give the hero enough of them, or break a rule tested earlier, so
// the cell test at the end cannot hide the answer they look for.
TEST_F(SpellChecksTest, SummonChecksTestTheTypeEnergyThenCells)
{
    const CheckCase cases[] = {
        {"allowed",
         [this] {
             robot->SetNumPowerCells(5);
             return Spells().CheckSummon(0, Enum("ROBOT_GUNNER"));
         },
         "CHECK_ALLOWED"},
        {"no hero", [this] { return Spells().CheckSummon(5, Enum("ROBOT_GUNNER")); }, "CHECK_HERO_DEAD"},
        {"no summon of that type", [this] { return Spells().CheckSummon(0, 77); }, "CHECK_NOT_FOUND"},
        {"a unit of the other faction",
         [this] {
             // With five cells in hand the faction is the reason left. The answer is not found,
             // the same as for a type that has no summon at all.
             robot->SetNumPowerCells(5);
             return Spells().CheckSummon(0, Enum("ZOMBIE_BRAWLER"));
         },
         "CHECK_NOT_FOUND"},
        {"a type that is no unit, even when the scripts define it",
         [this] {
             // Defining the summon makes the lookup succeed, so the refusal has to come from the
             // test that the type is a unit.
             RunLua("GetSpellMgr():AddSummon(ROBOT_BASE, -1, 1, 0)");
             return Spells().CheckSummon(0, Enum("ROBOT_BASE"));
         },
         "CHECK_NOT_FOUND"},
        {"a hero that has not learnt to summon",
         [this] {
             // Crawlers belong to the hero's own faction, so what is missing is the summon spell,
             // which a level 0 hero does not have.
             MakeHero("ROBOT_QUADE", 2, Vector3(0, 0, -50), 0);
             return Spells().CheckSummon(2, Enum("ROBOT_CRAWLER"));
         },
         "CHECK_NOT_FOUND"},
        {"energy before cells",
         [this] {
             // Arrange() gives no cells in this fixture, so both energy and cells are lacking and
             // energy must be named.
             robot->SetEnergy(0.0f);
             return Spells().CheckSummon(0, Enum("ROBOT_NAUTILUS"));
         },
         "CHECK_NOT_ENOUGH_ENERGY"},
        {"cells",
         [this] {
             const SpellDef* summon = Spells().FindSummon(Enum("ROBOT_NAUTILUS"));
             // One cell fewer than needed: if the unit takes two, the hero holds one. Energy is
             // full, so the cell test is reached.
             robot->SetNumPowerCells(summon->powerCells - 1);
             return Spells().CheckSummon(0, Enum("ROBOT_NAUTILUS"));
         },
         "CHECK_NOT_ENOUGH_POWER_CELLS"},
        {"cells exactly enough",
         [this] {
             const SpellDef* summon = Spells().FindSummon(Enum("ROBOT_NAUTILUS"));
             // The need is inclusive: holding exactly the number required is enough.
             robot->SetNumPowerCells(summon->powerCells);
             return Spells().CheckSummon(0, Enum("ROBOT_NAUTILUS"));
         },
         "CHECK_ALLOWED"},
        {"a zombie hero summons its own",
         [this] {
             // The faction rule goes by the hero who casts and not by a fixed list, so zombie
             // units are open to player 1.
             zombie->SetNumPowerCells(5);
             return Spells().CheckSummon(1, Enum("ZOMBIE_IMP"));
         },
         "CHECK_ALLOWED"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        EXPECT_EQ(CheckName(c.check()), c.expected);
    }
}

// Guards the scripts rather than the checks: the other tests lean on these definitions, and a hero
// should not learn a spell that has none.
TEST_F(SpellChecksTest, TheContentDefinesEverySpellAHeroLearnsAndNoShield)
{
    for (const char* spell : {"SPELL_HASTE", "SPELL_HEAL", "SPELL_CONVERT", "SPELL_CAPTURE", "SPELL_MISSILE",
                              "SPELL_SWARM", "SPELL_LIGHTNING", "SPELL_EMP", "SPELL_METEOR", "SPELL_ION_STRIKE"}) {
        SCOPED_TRACE(spell);
        const SpellDef* definition = Spells().FindSpell(Enum(spell));
        ASSERT_NE(definition, nullptr);
        EXPECT_GT(definition->cost, 0.0f);
        // The robot hero's full bar is the limit for zombie spells too. A spell dearer than that
        // could never be paid for by this hero at this level.
        EXPECT_LE(definition->cost, robot->GetStatMaxEnergy());
        EXPECT_GT(definition->range, 0.0f);
        // Each spell has to be known to at least one of the two level 4 heroes, so a definition
        // that neither of them could use fails here.
        EXPECT_TRUE(robot->KnowsSpell(Enum(spell)) || zombie->KnowsSpell(Enum(spell)));
    }
    // Other cases use the shield as their example of an undefined spell, so defining it in the
    // content would change their answers.
    EXPECT_EQ(Spells().FindSpell(Enum("SPELL_SHIELD")), nullptr);
    // An empty list would allow any class, so both of these spells must name the classes they can
    // take over. The loop above has already established that the two definitions exist.
    for (const char* capture : {"SPELL_CAPTURE", "SPELL_CONVERT"})
        EXPECT_FALSE(Spells().FindSpell(Enum(capture))->targetClasses.empty()) << capture;
    for (const char* unit : {"ZOMBIE_BRAWLER", "ZOMBIE_FLINGER", "ZOMBIE_IMP", "ZOMBIE_MAGGOT", "ROBOT_SCRAPPER",
                             "ROBOT_GUNNER", "ROBOT_NAUTILUS", "ROBOT_CRAWLER"})
        EXPECT_NE(Spells().FindSummon(Enum(unit)), nullptr) << unit;
}

}  // namespace
