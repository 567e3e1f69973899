// What scripts reach of the game world, walked as a whole on a live world: the classes with their bases and
// constructors, every method under its name, the managers and the accessors that return them. The interface is
// kept here as a table, a row a name, each row a script that calls the name as the game's scripts do (through the
// row's own class, so every class's registration of a name is the one called) and asserts what it did; what
// scripts cannot see is checked from C++ after the script. Then what the rows cannot show one at a time: each class
// answers exactly the names of its class chain, and nothing is bound beyond the table.
#include "ScriptWorldFixture.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/SpellDef.h"
#include "gravelmarch/Game/SpellManager.h"

#include <luabind/class_info.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A registered class, its base and how a script gets one.
struct ClassRow {
    const char* name;
    // Must name another row of kClasses, since the chain of bases is followed by looking this name
    // up.
    const char* base;    // nullptr for a root
    // Evaluated anew wherever a test needs the class. For the managers it is the accessor, so it
    // yields the live object rather than a new one.
    const char* make;    // Lua that makes (or fetches) an object of exactly this class
    // Independent of `make`: SpellManager is fetched with GetSpellMgr(), yet a script can also
    // construct one.
    bool constructible;  // a script may make one with Name()
};

// Adding a class here puts it under the constructor test, the exact-names test and the
// nothing-extra test at once. A base that has no row of its own would end the chain early, and the
// names inherited from it would then be expected to be absent.
const ClassRow kClasses[] = {
    {"IBaseObject", nullptr, "IBaseObject()", true},
    {"BaseUnit", "IBaseObject", "BaseUnit()", true},
    {"MeleeUnit", "BaseUnit", "MeleeUnit()", true},
    {"EnergyUnit", "BaseUnit", "EnergyUnit()", true},
    {"HeroUnit", "BaseUnit", "HeroUnit()", true},
    {"RangedUnit", "BaseUnit", "RangedUnit()", true},
    {"FlyingUnit", "BaseUnit", "FlyingUnit()", true},
    {"RobotCrawler", "EnergyUnit", "RobotCrawler()", true},
    {"RobotNautilus", "FlyingUnit", "RobotNautilus()", true},
    {"RobotGunner", "RangedUnit", "RobotGunner()", true},
    {"RobotScrapper", "MeleeUnit", "RobotScrapper()", true},
    {"RobotQuade", "HeroUnit", "RobotQuade()", true},
    {"ZombieMaggot", "EnergyUnit", "ZombieMaggot()", true},
    {"ZombieImp", "FlyingUnit", "ZombieImp()", true},
    {"ZombieFlinger", "RangedUnit", "ZombieFlinger()", true},
    {"ZombieBrawler", "MeleeUnit", "ZombieBrawler()", true},
    {"ZombieKai", "HeroUnit", "ZombieKai()", true},
    {"MainBase", "IBaseObject", "MainBase()", true},
    {"EnergyNode", "IBaseObject", "EnergyNode()", true},
    {"Projectile", nullptr, "Projectile()", true},
    {"ProjectileSpellMeteor", "Projectile", "ProjectileSpellMeteor()", true},
    {"ProjectileSpellEMP", "Projectile", "ProjectileSpellEMP()", true},
    {"ProjectileSpellMissile", "Projectile", "ProjectileSpellMissile()", true},
    {"ProjectileSpellSwarm", "Projectile", "ProjectileSpellSwarm()", true},
    {"ProjectileRobotNautilus", "Projectile", "ProjectileRobotNautilus()", true},
    {"ProjectileRobotGunner", "Projectile", "ProjectileRobotGunner()", true},
    {"ProjectileZombieImp", "Projectile", "ProjectileZombieImp()", true},
    {"ProjectileZombieFlinger", "Projectile", "ProjectileZombieFlinger()", true},
    {"SpellManager", nullptr, "GetSpellMgr()", true},
    {"FormationManager", nullptr, "GetFormationMgr()", false},
    {"ObjectManager", nullptr, "GetObjMgr()", false},
};

// One name of the interface. The script runs with C set to the owner's methods (nil for a global) and the live
// world's objects in o (by class name), their ids in id and the projectiles, each as its initialiser was handed
// it, in p.
struct Row {
    // The class that registers the name. When a base and a derived class both register it, as
    // IBaseObject and BaseUnit do with GetPosition, each has its own row, because the two
    // registrations are separate functions to a script.
    const char* owner;  // the class, or "" for a global function
    std::string name;
    std::string script;
    // Runs after the script, on the same world. It is null where the script's own asserts say
    // enough, and needed where scripts have a setter but no getter.
    std::function<void(ScriptWorldFixture&)> check;
};

// Builds a Lua condition for values that went through float arithmetic, where == would be too
// strict. The inner parentheses keep an argument such as "1 / 60" whole, and since the result is a
// comparison it can be joined to others with `and`.
std::string Near(const std::string& a, const std::string& b) { return "math.abs((" + a + ") - (" + b + ")) < 1e-4"; }

// "GetStat" + name and "SetStat" + name of a unit's statistic, set through the one and read back through the other.
void AddStatistic(std::vector<Row>& rows, const char* stat, bool integer, bool hasGetter)
{
    // Both values are exact in a float, so the value read back can be compared with ==. An integer
    // statistic needs a whole number, hence 37. For "MaxSpeed" the script becomes
    // C.SetStatMaxSpeed(o.ZombieBrawler, 2.5) followed by an assert on C.GetStatMaxSpeed.
    const std::string value = integer ? "37" : "2.5";
    const std::string set = std::string("SetStat") + stat;
    const std::string get = std::string("GetStat") + stat;
    // Without a getter a script cannot see the result, so just the setter gets a row and the check
    // is made from C++.
    if (!hasGetter) {
        rows.push_back({"BaseUnit", set, "C." + set + "(o.RobotScrapper, " + value + ")",
                        [](ScriptWorldFixture& f) {
                            // Fixed to the follow distance and to 2.5, so this branch fits that
                            // one statistic. Another statistic without a getter would need its own
                            // check here.
                            EXPECT_FLOAT_EQ(f.Object<BaseUnit>("RobotScrapper")->GetStatFollowDistance(), 2.5f);
                        }});
        return;
    }
    const std::string roundTrip = "C." + set + "(o.ZombieBrawler, " + value + ")\n"
                                  "assert(C." + get + "(o.ZombieBrawler) == " + value + ")";
    // The setter and the getter prove each other, so the same round trip serves both rows. The
    // getter's row has to set the value itself, because each row starts on a newly built world,
    // and it first reads a unit whose statistic the row has not touched.
    rows.push_back({"BaseUnit", set, roundTrip, nullptr});
    rows.push_back({"BaseUnit", get, "assert(type(C." + get + "(o.RobotScrapper)) == 'number')\n" + roundTrip, nullptr});
}

void AddObjectRows(std::vector<Row>& rows)
{
    // This `o` is the owner's name on the C++ side; the `o.` inside the script texts is the Lua
    // table of live objects.
    const char* o = "IBaseObject";
    // The coordinates, experience values and sizes must match what the fixture's world holds, so a
    // change there has to be repeated here. Calling through C picks the function registered on
    // IBaseObject even when the object's own class registers the name again, and GetPositionY
    // compares the two. A main base has no facing or speed of its own: it gives a zero vector and
    // 0, and MatchSpeed on it just has to raise no error. The reached speed is asserted as a
    // range, above 0 and at most 5.
    rows.insert(rows.end(), {
        {o, "GetPosition", "local at = C.GetPosition(o.EnergyNode)\nassert(at.x == 60 and at.z == -40)", nullptr},
        {o, "GetPosition2D", "local at = C.GetPosition2D(o.RobotNautilus)\n"
                             "assert(at.x == -180 and at.y == 0 and at.z == 40 and o.RobotNautilus:GetPositionY() > 1)",
         nullptr},
        {o, "GetPositionX", "assert(C.GetPositionX(o.EnergyNode) == 60)", nullptr},
        {o, "GetPositionY", "assert(C.GetPositionY(o.RobotNautilus) == o.RobotNautilus:GetPosition().y)", nullptr},
        {o, "GetPositionZ", "assert(C.GetPositionZ(o.EnergyNode) == -40)", nullptr},
        {o, "GetObjectID", "assert(C.GetObjectID(o.MainBase) == id.MainBase)", nullptr},
        {o, "FaceToward", "local u = o.RobotScrapper\n"
                          "C.FaceToward(u, u:GetPosition() + Vector3(0, 0, -10))\n"
                          "assert(" + Near("u:GetAtVector().z", "-1") + ")", nullptr},
        {o, "GetAtVector", "local u = o.ZombieBrawler\n"
                           "u:FaceToward(u:GetPosition() + Vector3(10, 0, 0))\n"
                           "assert(" + Near("C.GetAtVector(u).x", "1") + ")\n"
                           "local none = C.GetAtVector(o.MainBase)\n"
                           "assert(none.x == 0 and none.y == 0 and none.z == 0)", nullptr},
        {o, "GetCurrentSpeed", "o.RobotScrapper:SetCurrentSpeed(3)\n"
                               "assert(C.GetCurrentSpeed(o.RobotScrapper) == 3 and C.GetCurrentSpeed(o.MainBase) == 0)",
         nullptr},
        {o, "MatchSpeed", "C.MatchSpeed(o.RobotScrapper, 5)\n"
                          "local speed = o.RobotScrapper:GetCurrentSpeed()\n"
                          "assert(speed > 0 and speed <= 5)\n"
                          "C.MatchSpeed(o.MainBase, 5)", nullptr},
        {o, "GetRenderNode", "local node = C.GetRenderNode(o.RobotNautilus)\n"
                             "node:SetClampOffset(2.5)",
         [](ScriptWorldFixture& f) {
             // The script changed the node it was handed. Reading the value through the object
             // shows that it was the object's real node and not a copy.
             EXPECT_FLOAT_EQ(f.Object<IBaseObject>("RobotNautilus")->GetRenderNode()->clampOffset, 2.5f);
         }},
        {o, "GetExperienceValue", "assert(C.GetExperienceValue(o.MainBase) == 200)", nullptr},
        {o, "SetExperienceValue", "C.SetExperienceValue(o.EnergyNode, 9)\nassert(o.EnergyNode:GetExperienceValue() == 9)",
         nullptr},
        {o, "GetObjectSize", "assert(C.GetObjectSize(o.RobotScrapper) == 1 and C.GetObjectSize(o.MainBase) > 0)",
         nullptr},
    });
}

void AddUnitRows(std::vector<Row>& rows)
{
    // One statistic for AddStatistic, which builds the method names from it.
    struct Stat {
        const char* name;
        bool integer;
        bool getter;
    };
    // The names are pasted into the Lua calls, so they must be spelt exactly as registered. The
    // first flag selects the whole test value 37, the second says whether scripts can read the
    // statistic back; FollowDistance is the one they cannot.
    const Stat stats[] = {
        {"AttackDamage", true, true},           {"FlyingDamageModifier", false, true},
        {"MeleeDamageModifier", false, true},   {"RangedDamageModifier", false, true},
        {"AttackRange", false, true},           {"RateOfAttack", false, true},
        {"EngageRange", false, true},           {"DefenseRange", false, true},
        {"DecisionBuffer", false, true},        {"CloseEnoughBuffer", false, true},
        {"RotationBuffer", false, true},        {"FollowDistance", false, false},
        {"MaxSpeed", false, true},              {"RotationSpeed", false, true},
        {"Acceleration", false, true},          {"Decceleration", false, true},
        {"SlowDownBuffer", false, true},        {"MaxHealth", true, true},
    };
    // Seventeen statistics give a setter and a getter row and FollowDistance a setter row alone,
    // 35 rows in all.
    for (const Stat& stat : stats)
        AddStatistic(rows, stat.name, stat.integer, stat.getter);

    // The rows from here on are for names that do not follow the GetStat/SetStat pattern.
    const char* u = "BaseUnit";
    // Several names repeat those of IBaseObject, since BaseUnit registers them again. The rotation
    // calls return true for a target straight ahead and false for one nearly behind; the small
    // part to the right keeps that direction from being exactly opposite. Target positions use
    // three different numbers, so that swapped components would show: (7, 8, 9) must read back as
    // x 7, y 8, z 9, and as y 0 in the 2D form. A getter's row prepares the value through the
    // object's own setter, and a setter's row reads it back through the object's own getter.
    rows.insert(rows.end(), {
        {u, "Accelerate", "o.RobotScrapper:SetCurrentSpeed(0)\nC.Accelerate(o.RobotScrapper)\n"
                          "assert(o.RobotScrapper:GetCurrentSpeed() > 0)", nullptr},
        {u, "Deccelerate", "o.RobotScrapper:SetCurrentSpeed(5)\nC.Deccelerate(o.RobotScrapper)\n"
                           "assert(o.RobotScrapper:GetCurrentSpeed() < 5)", nullptr},
        {u, "MatchSpeed", "C.MatchSpeed(o.ZombieBrawler, 4)\nlocal speed = o.ZombieBrawler:GetCurrentSpeed()\n"
                          "assert(speed > 0 and speed <= 4)", nullptr},
        {u, "RotateTowardsPos", "local u = o.RobotScrapper\n"
                                "assert(C.RotateTowardsPos(u, u:GetPosition() + u:GetAtVector() * 10) == true)\n"
                                "assert(C.RotateTowardsPos(u, u:GetPosition() + u:GetRightVector() * 2 - u:GetAtVector() * 10) == false)",
         nullptr},
        {u, "RotateTowardsDir", "local u = o.RobotScrapper\n"
                                "assert(C.RotateTowardsDir(u, u:GetAtVector()) == true)\n"
                                "assert(C.RotateTowardsDir(u, u:GetRightVector() * 0.2 - u:GetAtVector()) == false)", nullptr},
        {u, "CheckAttackTimer", "o.RobotScrapper:StartAttackTimer()\nassert(C.CheckAttackTimer(o.RobotScrapper) == 0)",
         nullptr},
        {u, "StartAttackTimer", "C.StartAttackTimer(o.ZombieBrawler)\nassert(o.ZombieBrawler:CheckAttackTimer() == 0)",
         nullptr},
        {u, "AttackObject", "C.AttackObject(o.RobotScrapper, id.MainBase)",
         [](ScriptWorldFixture& f) { EXPECT_EQ(f.PostedDamageTo(f.Id("MainBase")), 20); }},
        {u, "GetObjectID", "assert(C.GetObjectID(o.RobotGunner) == id.RobotGunner)", nullptr},
        {u, "GetObjectType", "assert(C.GetObjectType(o.RobotGunner) == ROBOT_GUNNER)", nullptr},
        {u, "GetObjectClass", "assert(C.GetObjectClass(o.ZombieImp) == CLASS_FLYING_UNIT)", nullptr},
        {u, "GetDefendID", "o.RobotScrapper:SetDefendID(id.RobotQuade)\n"
                           "assert(C.GetDefendID(o.RobotScrapper) == id.RobotQuade)", nullptr},
        {u, "GetFormationType", "o.RobotScrapper:SetFormationType(PHALANX_FORMATION)\n"
                                "assert(C.GetFormationType(o.RobotScrapper) == PHALANX_FORMATION)", nullptr},
        {u, "GetTargetID", "o.RobotScrapper:SetTargetID(id.MainBase)\n"
                           "assert(C.GetTargetID(o.RobotScrapper) == id.MainBase)", nullptr},
        {u, "GetDroppedPowerCells", "assert(C.GetDroppedPowerCells(o.RobotCrawler) == 2)", nullptr},
        {u, "GetCurrentSpeed", "o.ZombieImp:SetCurrentSpeed(2)\nassert(C.GetCurrentSpeed(o.ZombieImp) == 2)", nullptr},
        {u, "GetCurrentHealth", "assert(C.GetCurrentHealth(o.RobotScrapper) == 300)", nullptr},
        {u, "GetCurrentOrder", "assert(C.GetCurrentOrder(o.RobotScrapper) == IDLE_STATE)", nullptr},
        {u, "GetCurrentDt", "assert(" + Near("C.GetCurrentDt(o.RobotScrapper)", "1 / 60") + ")", nullptr},
        {u, "GetTargetPos", "o.RobotScrapper:SetTargetPosf(7, 8, 9)\nlocal t = C.GetTargetPos(o.RobotScrapper)\n"
                            "assert(t.x == 7 and t.y == 8 and t.z == 9)", nullptr},
        {u, "GetTargetPos2D", "o.RobotScrapper:SetTargetPosf(7, 8, 9)\nlocal t = C.GetTargetPos2D(o.RobotScrapper)\n"
                              "assert(t.x == 7 and t.y == 0 and t.z == 9)", nullptr},
        {u, "GetTargetPosX", "o.RobotScrapper:SetTargetPosf(7, 8, 9)\nassert(C.GetTargetPosX(o.RobotScrapper) == 7)",
         nullptr},
        {u, "GetTargetPosY", "o.RobotScrapper:SetTargetPosf(7, 8, 9)\nassert(C.GetTargetPosY(o.RobotScrapper) == 8)",
         nullptr},
        {u, "GetTargetPosZ", "o.RobotScrapper:SetTargetPosf(7, 8, 9)\nassert(C.GetTargetPosZ(o.RobotScrapper) == 9)",
         nullptr},
        {u, "GetPosition", "local at = C.GetPosition(o.ZombieBrawler)\nassert(at.x == -220 and at.z == 0)", nullptr},
        {u, "GetPosition2D", "local at = C.GetPosition2D(o.ZombieImp)\nassert(at.x == 140 and at.y == 0 and at.z == 40)",
         nullptr},
        {u, "GetPositionX", "assert(C.GetPositionX(o.ZombieBrawler) == -220)", nullptr},
        {u, "GetPositionY", "assert(C.GetPositionY(o.ZombieImp) > 1)", nullptr},
        {u, "GetPositionZ", "assert(C.GetPositionZ(o.ZombieImp) == 40)", nullptr},
        {u, "GetAtVector", "local u = o.ZombieImp\nu:FaceToward(u:GetPosition() + Vector3(0, 0, 5))\n"
                           "assert(" + Near("C.GetAtVector(u).z", "1") + ")", nullptr},
        {u, "GetRightVector", "local u = o.ZombieImp\nu:FaceToward(u:GetPosition() + Vector3(0, 0, 5))\n"
                              "local right = C.GetRightVector(u)\n"
                              "assert(" + Near("math.abs(right.x)", "1") + " and " + Near("right.z", "0") + ")",
         nullptr},
        // Reached as the unit's own class: a flying unit's loader lifts its node to the flying height.
        {u, "SetMesh", "o.RobotNautilus:GetRenderNode():SetClampOffset(0)\n"
                       "assert(C.SetMesh(o.RobotNautilus, 'flying') == true)",
         [](ScriptWorldFixture& f) {
             // The script first puts the offset to 0, so the height found here comes from this
             // SetMesh call and not from the world's set-up. The expected height is read from the
             // scripts' own constant, so tuning it does not break the test.
             EXPECT_FLOAT_EQ(f.Object<IBaseObject>("RobotNautilus")->GetRenderNode()->clampOffset,
                             tessel::GetLuaFloat("FLYING_UNIT_OFFSET"));
         }},
        {u, "SetCurrentSpeed", "C.SetCurrentSpeed(o.RobotGunner, 1.5)\nassert(o.RobotGunner:GetCurrentSpeed() == 1.5)",
         nullptr},
        {u, "SetCurrentHealth", "C.SetCurrentHealth(o.RobotGunner, 120)\nassert(o.RobotGunner:GetCurrentHealth() == 120)",
         [](ScriptWorldFixture& f) { EXPECT_TRUE(f.Object<IBaseObject>("RobotGunner")->TakeDamagedFlag()); }},
        {u, "SetCurrentOrder", "C.SetCurrentOrder(o.RobotGunner, MOVE_STATE)\n"
                               "assert(o.RobotGunner:GetCurrentOrder() == MOVE_STATE)", nullptr},
        {u, "SetTargetID", "C.SetTargetID(o.RobotGunner, id.MainBase)\nassert(o.RobotGunner:GetTargetID() == id.MainBase)",
         nullptr},
        {u, "SetObjectType", "C.SetObjectType(o.RobotGunner, ZOMBIE_FLINGER)\n"
                             "assert(o.RobotGunner:GetObjectType() == ZOMBIE_FLINGER)", nullptr},
        {u, "SetObjectClass", "C.SetObjectClass(o.RobotGunner, CLASS_MELEE_UNIT)\n"
                              "assert(o.RobotGunner:GetObjectClass() == CLASS_MELEE_UNIT)", nullptr},
        {u, "SetDefendID", "C.SetDefendID(o.RobotGunner, id.RobotQuade)\nassert(o.RobotGunner:GetDefendID() == id.RobotQuade)",
         nullptr},
        {u, "SetFormationType", "C.SetFormationType(o.RobotGunner, CIRCLE_FORMATION)\n"
                                "assert(o.RobotGunner:GetFormationType() == CIRCLE_FORMATION)", nullptr},
        {u, "SetDroppedPowerCells", "C.SetDroppedPowerCells(o.RobotGunner, 4)\n"
                                    "assert(o.RobotGunner:GetDroppedPowerCells() == 4)", nullptr},
        {u, "SetTargetPos", "C.SetTargetPos(o.RobotGunner, Vector3(1, 2, 3))\nlocal t = o.RobotGunner:GetTargetPos()\n"
                            "assert(t.x == 1 and t.y == 2 and t.z == 3)", nullptr},
        // The same as SetTargetPos with the vector made of the three numbers.
        {u, "SetTargetPosf", "C.SetTargetPosf(o.RobotGunner, 1, 2, 3)\nlocal a = o.RobotGunner:GetTargetPos()\n"
                             "o.ZombieFlinger:SetTargetPos(Vector3(1, 2, 3))\nlocal b = o.ZombieFlinger:GetTargetPos()\n"
                             "assert(a.x == b.x and a.y == b.y and a.z == b.z and a.y == 2)", nullptr},
    });
}

// "ChangeState" of a unit class, shown by the state table the unit runs afterwards.
Row ChangeStateRow(const char* owner, const char* unit, const char* table)
{
    // The names are copied into strings because the check keeps them by value and runs long after
    // this function has returned.
    const std::string unitName = unit;
    const std::string tableName = table;
    // The script calls with MOVE_STATE and asserts nothing. The proof is the name of the state
    // table, since it differs by kind of unit although the order is the same.
    return {owner, "ChangeState", std::string("C.ChangeState(o.") + unit + ", MOVE_STATE)",
            [unitName, tableName](ScriptWorldFixture& f) { EXPECT_EQ(f.StateTableOf(unitName), tableName); }};
}

void AddUnitClassRows(std::vector<Row>& rows)
{
    // Each of the five unit classes registers its own ChangeState, so each needs a row, while
    // BaseUnit has none. Melee, ranged and flying units share one table for moving; energy and
    // hero units have their own. The objects are of classes derived from the row's class, so the
    // calls also show that a derived object is accepted.
    rows.push_back(ChangeStateRow("MeleeUnit", "ZombieBrawler", "StateCombatUnitMove"));
    rows.push_back(ChangeStateRow("EnergyUnit", "ZombieMaggot", "StateEnergyUnitMove"));
    rows.push_back(ChangeStateRow("HeroUnit", "ZombieKai", "StateHeroUnitMove"));
    rows.push_back(ChangeStateRow("RangedUnit", "RobotGunner", "StateCombatUnitMove"));
    rows.push_back(ChangeStateRow("FlyingUnit", "ZombieImp", "StateCombatUnitMove"));
    // The getter of the energy range expects the value the crawler was set up with, 60, while the
    // setter's row uses a different unit and value. Most of the rest are setters that scripts
    // cannot read back, so their results are read from the C++ object.
    rows.insert(rows.end(), {
        {"EnergyUnit", "GetEnergyRange", "assert(C.GetEnergyRange(o.RobotCrawler) == 60)", nullptr},
        {"EnergyUnit", "SetEnergyRange", "C.SetEnergyRange(o.ZombieMaggot, 45)\nassert(o.ZombieMaggot:GetEnergyRange() == 45)",
         nullptr},
        {"RangedUnit", "SetProjectileSpeed", "C.SetProjectileSpeed(o.ZombieFlinger, 55)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Object<RangedUnit>("ZombieFlinger")->GetProjectileSpeed(), 55.0f); }},
        {"HeroUnit", "AddKnownSpell", "C.AddKnownSpell(o.RobotQuade, 93, 3)",
         [](ScriptWorldFixture& f) {
             // The same 3 is passed to AddKnownSpell and to GetKnownSpells. The new spell is
             // searched for in the result instead of comparing the whole list, so other spells
             // known to the hero do not disturb the check.
             std::vector<int> known;
             f.Object<HeroUnit>("RobotQuade")->GetKnownSpells(3, known);
             EXPECT_NE(std::find(known.begin(), known.end(), 93), known.end());
         }},
        // Both the maximum and the current energy take the value.
        {"HeroUnit", "SetStatMaxEnergy", "C.SetStatMaxEnergy(o.ZombieKai, 50)",
         [](ScriptWorldFixture& f) {
             EXPECT_FLOAT_EQ(f.Object<HeroUnit>("ZombieKai")->GetStatMaxEnergy(), 50.0f);
             EXPECT_FLOAT_EQ(f.Object<HeroUnit>("ZombieKai")->GetEnergy(), 50.0f);
         }},
        {"HeroUnit", "SetNumPowerCells", "C.SetNumPowerCells(o.ZombieKai, 6)",
         [](ScriptWorldFixture& f) { EXPECT_EQ(f.Object<HeroUnit>("ZombieKai")->GetNumPowerCells(), 6); }},
        {"HeroUnit", "SetPickUpRange", "C.SetPickUpRange(o.RobotQuade, 7.5)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Object<HeroUnit>("RobotQuade")->GetPickUpRange(), 7.5f); }},
        {"HeroUnit", "SetLevelRequirement", "C.SetLevelRequirement(o.RobotQuade, 2, 321)",
         [](ScriptWorldFixture& f) { EXPECT_EQ(f.Object<HeroUnit>("RobotQuade")->GetLevelRequirement(2), 321); }},
    });
}

void AddStructureRows(std::vector<Row>& rows)
{
    // The two structures register these methods separately and not through their common base, so
    // the loop makes a row of each name for each class: 3 names for 2 classes, 6 rows.
    for (const char* owner : {"MainBase", "EnergyNode"}) {
        // The object in the world has the same name as its class, giving "o.MainBase" and
        // "o.EnergyNode".
        const std::string object = std::string("o.") + owner;
        // The first letter chooses the expected health: 2000 for MainBase, otherwise 500. A third
        // structure in the loop would need a better choice than this. The setter's 650 differs
        // from both, so reading it back cannot succeed by chance.
        rows.insert(rows.end(), {
            {owner, "GetStatMaxHealth",
             "assert(C.GetStatMaxHealth(" + object + ") == " + (owner[0] == 'M' ? "2000" : "500") + ")", nullptr},
            {owner, "SetStatMaxHealth", "C.SetStatMaxHealth(" + object + ", 650)\nassert(" + object +
                                            ":GetStatMaxHealth() == 650)", nullptr},
            {owner, "SetMesh", "assert(C.SetMesh(" + object + ", 'structure') == true and " + object +
                                   ":GetRenderNode() ~= nil)", nullptr},
        });
    }
    const char* n = "EnergyNode";
    // These four setters have no getter on the script side of this class, so each result is read
    // from the node itself.
    rows.insert(rows.end(), {
        {n, "SetFreeEnergyPerSecond", "C.SetFreeEnergyPerSecond(o.EnergyNode, 1.25)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Object<EnergyNode>("EnergyNode")->GetFreeEnergyPerSecond(), 1.25f); }},
        {n, "SetControlledEnergyPerSecond", "C.SetControlledEnergyPerSecond(o.EnergyNode, 3.5)",
         [](ScriptWorldFixture& f) {
             EXPECT_FLOAT_EQ(f.Object<EnergyNode>("EnergyNode")->GetControlledEnergyPerSecond(), 3.5f);
         }},
        {n, "SetEnergyRange", "C.SetEnergyRange(o.EnergyNode, 70)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Object<EnergyNode>("EnergyNode")->GetEnergyRange(), 70.0f); }},
        {n, "SetDirectEnergyRange", "C.SetDirectEnergyRange(o.EnergyNode, 12)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Object<EnergyNode>("EnergyNode")->GetDirectEnergyRange(), 12.0f); }},
    });
}

void AddProjectileRows(std::vector<Row>& rows)
{
    // C comes from a plain Projectile, while the objects passed are of derived classes, so the
    // rows show the base's functions working on real shots.
    const char* p = "Projectile";
    // The expected position (0, 20, -200) and the flight towards positive z must agree with the
    // shots the fixture launches. The setters use values a float holds exactly. Different shots
    // are used from row to row, which spreads the base's methods over more of the derived classes.
    rows.insert(rows.end(), {
        {p, "SetDamage", "C.SetDamage(p.ProjectileZombieImp, 21)",
         [](ScriptWorldFixture& f) { EXPECT_EQ(f.Shot("ProjectileZombieImp")->GetDamage(), 21); }},
        {p, "SetRange", "C.SetRange(p.ProjectileRobotGunner, 64)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Shot("ProjectileRobotGunner")->GetRange(), 64.0f); }},
        {p, "SetSpeed", "C.SetSpeed(p.ProjectileRobotNautilus, 12)",
         [](ScriptWorldFixture& f) { EXPECT_FLOAT_EQ(f.Shot("ProjectileRobotNautilus")->GetSpeed(), 12.0f); }},
        {p, "GetPosition", "local at = C.GetPosition(p.ProjectileZombieFlinger)\n"
                           "assert(at.x == 0 and at.y == 20 and at.z == -200)", nullptr},
        {p, "GetVelocity", "local v = C.GetVelocity(p.ProjectileZombieFlinger)\n"
                           "assert(" + Near("v.x", "0") + " and v.z > 0)", nullptr},
        // A missile handed to its initialiser answers the base class's setters and its own.
        {"ProjectileSpellMissile", "SetTurnToRate",
         "local m = p.ProjectileSpellMissile\nC.SetTurnToRate(m, 1.5)\nm:SetRange(80)\nm:SetSpeed(9)\nm:SetDamage(44)",
         [](ScriptWorldFixture& f) {
             // Shot returns the projectile as its base type, which has no turn rate, so the cast
             // is needed to read it.
             auto* missile = dynamic_cast<ProjectileHoming*>(f.Shot("ProjectileSpellMissile"));
             // Leaves this lambda before the null pointer is used. The loop over the rows goes on
             // with the next one.
             ASSERT_NE(missile, nullptr);
             EXPECT_FLOAT_EQ(missile->GetTurnToRate(), 1.5f);
             // These three were set with m: and not through C, so they show that a missile object
             // also reaches the methods registered on its base.
             EXPECT_FLOAT_EQ(missile->GetRange(), 80.0f);
             EXPECT_FLOAT_EQ(missile->GetSpeed(), 9.0f);
             EXPECT_EQ(missile->GetDamage(), 44);
         }},
        {"ProjectileSpellSwarm", "SetTurnToRate", "C.SetTurnToRate(p.ProjectileSpellSwarm, 0.5)",
         [](ScriptWorldFixture& f) {
             // Missile and swarm are read through the same C++ type, but each registers
             // SetTurnToRate under its own script class, so one row would not cover both.
             EXPECT_FLOAT_EQ(dynamic_cast<ProjectileHoming*>(f.Shot("ProjectileSpellSwarm"))->GetTurnToRate(), 0.5f);
         }},
        {"ProjectileSpellMeteor", "SetBlastRadius", "C.SetBlastRadius(p.ProjectileSpellMeteor, 33)",
         [](ScriptWorldFixture& f) {
             // Meteor and EMP are likewise two classes that each register SetBlastRadius, so the
             // cast goes to the row's own class here and in the next row.
             EXPECT_FLOAT_EQ(dynamic_cast<ProjectileSpellMeteor*>(f.Shot("ProjectileSpellMeteor"))->GetBlastRadius(), 33.0f);
         }},
        {"ProjectileSpellEMP", "SetBlastRadius", "C.SetBlastRadius(p.ProjectileSpellEMP, 8)",
         [](ScriptWorldFixture& f) {
             EXPECT_FLOAT_EQ(dynamic_cast<ProjectileSpellEMP*>(f.Shot("ProjectileSpellEMP"))->GetBlastRadius(), 8.0f);
         }},
    });
}

// Rows with the empty owner are global functions; C is nil for them and the script calls the name
// directly. For the managers C holds the methods, and the manager itself is passed as the first
// argument.
void AddManagerRows(std::vector<Row>& rows)
{
    // Some rules shown by these rows are easy to break. AddObject takes an id last: -1 asks for a
    // new one, 500 is used as given, and the unknown type 250 returns -1. FindEngageEnemy returns
    // -1 until an enemy stands 8 units away, and also for a main base. A unit cannot join its own
    // formation, taking out the last member removes the formation, and the slot asked for a
    // non-member is the zero vector. Unknown ids are answered with nil or false, and removing one
    // raises no error.
    rows.insert(rows.end(), {
        {"", "GetObjMgr", "assert(GetObjMgr() == GetObjMgr() and GetObjMgr():ObjectExists(id.MainBase))", nullptr},
        {"", "GetFormationMgr", "assert(GetFormationMgr() == GetFormationMgr())", nullptr},
        {"", "GetSpellMgr", "assert(GetSpellMgr() == GetSpellMgr())", nullptr},
        // A definition made again replaces the one before (the next test starts from the shipped spells again).
        {"SpellManager", "AddSpell",
         "C.AddSpell(GetSpellMgr(), SPELL_HASTE, { CLASS_MELEE_UNIT, CLASS_FLYING_UNIT }, -1, 12.5, 33, SPELL_TYPE_HOSTILE)",
         [](ScriptWorldFixture&) {
             // The id is looked up in the scripts' constants, so the C++ side does not repeat
             // their numbers.
             const SpellDef* haste = GetSpellMgr()->FindSpell(tessel::GetLuaInt("SPELL_HASTE"));
             ASSERT_NE(haste, nullptr);
             // Comparing the vectors also checks the order of the classes, which is that of the
             // Lua table.
             EXPECT_EQ(haste->targetClasses,
                       (std::vector<int>{tessel::GetLuaInt("CLASS_MELEE_UNIT"), tessel::GetLuaInt("CLASS_FLYING_UNIT")}));
             EXPECT_FLOAT_EQ(haste->cost, 12.5f);
             EXPECT_FLOAT_EQ(haste->range, 33.0f);
             EXPECT_EQ(haste->targeting, tessel::GetLuaInt("SPELL_TYPE_HOSTILE"));
         }},
        {"SpellManager", "AddSummon", "C.AddSummon(GetSpellMgr(), ROBOT_GUNNER, -1, 9, 3)",
         [](ScriptWorldFixture&) {
             // A summon is found by the type of unit it makes, not by a spell id as above.
             const SpellDef* gunner = GetSpellMgr()->FindSummon(tessel::GetLuaInt("ROBOT_GUNNER"));
             ASSERT_NE(gunner, nullptr);
             EXPECT_FLOAT_EQ(gunner->cost, 9.0f);
             EXPECT_EQ(gunner->powerCells, 3);
         }},
        {"FormationManager", "AddToFormation",
         "local fm = GetFormationMgr()\nassert(C.AddToFormation(fm, id.RobotQuade, id.RobotScrapper) == true)\n"
         "assert(C.AddToFormation(fm, id.RobotQuade, id.RobotQuade) == false)",
         [](ScriptWorldFixture& f) { EXPECT_EQ(f.Formations().GetFormations().size(), 1u); }},
        {"FormationManager", "RemoveFromFormation",
         "local fm = GetFormationMgr()\nfm:AddToFormation(id.RobotQuade, id.RobotScrapper)\n"
         "C.RemoveFromFormation(fm, id.RobotQuade, id.RobotScrapper)",
         [](ScriptWorldFixture& f) { EXPECT_TRUE(f.Formations().GetFormations().empty()); }},
        {"FormationManager", "GetFormationPos",
         "local fm = GetFormationMgr()\nfm:AddToFormation(id.RobotQuade, id.RobotScrapper)\n"
         "local slot = C.GetFormationPos(fm, id.RobotQuade, id.RobotScrapper)\n"
         "local hero = o.RobotQuade:GetPosition()\n"
         "assert(slot.x == hero.x and slot.z == hero.z)\n"
         "local none = C.GetFormationPos(fm, id.RobotQuade, id.MainBase)\n"
         "assert(none.x == 0 and none.y == 0 and none.z == 0)", nullptr},
        {"ObjectManager", "AddObject",
         "local om = GetObjMgr()\nlocal new = C.AddObject(om, ROBOT_SCRAPPER, 1, Vector3(5, 0, 120), -1)\n"
         "assert(new > id.EnergyNode and om:AccessObject(new):GetPositionX() == 5)\n"
         "assert(C.AddObject(om, ROBOT_SCRAPPER, 1, Vector3(6, 0, 120), 500) == 500)\n"
         "assert(C.AddObject(om, 250, 1, Vector3(0, 0, 0), -1) == -1)", nullptr},
        {"ObjectManager", "AddObjectF",
         "local om = GetObjMgr()\nlocal new = C.AddObjectF(om, ZOMBIE_IMP, 1, Vector3(5, 0, 120), Vector3(-1, 0, 0), -1)\n"
         "local u = om:AccessObject(new)\n"
         "assert(u:GetObjectType() == ZOMBIE_IMP and " + Near("u:GetAtVector().x", "-1") + ")", nullptr},
        {"ObjectManager", "FindEngageEnemy",
         "local om = GetObjMgr()\nassert(C.FindEngageEnemy(om, id.RobotScrapper) == -1)\n"
         "local enemy = om:AddObject(ZOMBIE_BRAWLER, 1, o.RobotScrapper:GetPosition() + Vector3(8, 0, 0), -1)\n"
         "assert(C.FindEngageEnemy(om, id.RobotScrapper) == enemy)\n"
         "assert(C.FindEngageEnemy(om, id.MainBase) == -1)", nullptr},
        {"ObjectManager", "AccessObject",
         "local om = GetObjMgr()\nassert(C.AccessObject(om, 4242) == nil and C.AccessObject(om, -1) == nil)\n"
         "local base = C.AccessObject(om, id.MainBase)\n"
         "assert(base:GetObjectID() == id.MainBase and base.SetStatMaxHealth ~= nil)", nullptr},
        // A kept object that left the world raises an error in the script that uses it.
        {"ObjectManager", "RemoveObject",
         "local om = GetObjMgr()\nlocal kept = om:AccessObject(id.ZombieImp)\nC.RemoveObject(om, id.ZombieImp)\n"
         "assert(not om:ObjectExists(id.ZombieImp))\n"
         "assert(not pcall(function() return kept:GetPositionX() end))\n"
         "C.RemoveObject(om, 4242)", nullptr},
        {"ObjectManager", "ObjectExists",
         "local om = GetObjMgr()\nassert(C.ObjectExists(om, id.MainBase) == true)\n"
         "assert(C.ObjectExists(om, 4242) == false and C.ObjectExists(om, -3) == false)", nullptr},
        // A neutral node is no living enemy or friend; a unit at full health is.
        {"ObjectManager", "ObjectAlive",
         "local om = GetObjMgr()\nassert(C.ObjectAlive(om, id.RobotScrapper) == true)\n"
         "assert(C.ObjectAlive(om, id.NeutralNode) == false and C.ObjectAlive(om, 4242) == false)", nullptr},
    });
}

std::vector<Row> InterfaceRows()
{
    // Built anew for each test that needs it. The order of the groups sets the order in which the
    // rows are called and nothing else, since each row gets its own world.
    std::vector<Row> rows;
    AddObjectRows(rows);
    AddUnitRows(rows);
    AddUnitClassRows(rows);
    AddStructureRows(rows);
    AddProjectileRows(rows);
    AddManagerRows(rows);
    return rows;
}

// Returns null for a name without a row. The empty owner of a global function relies on this, so
// kClasses must not hold an empty name. The pointer leads into the constant table and stays valid
// for the whole run.
const ClassRow* FindClass(const std::string& name)
{
    for (const ClassRow& c : kClasses) {
        // Compares the text, because one side is a std::string; two character pointers would
        // compare addresses.
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

// The class and its bases, the class first.
std::vector<std::string> ChainOf(const ClassRow& cls)
{
    std::vector<std::string> chain;
    // For RobotNautilus this gives RobotNautilus, FlyingUnit, BaseUnit, IBaseObject; for
    // Projectile, a root, just itself. The walk ends at a null base or at one that has no row, and
    // it needs the table to be free of cycles.
    for (const ClassRow* c = &cls; c != nullptr; c = c->base != nullptr ? FindClass(c->base) : nullptr)
        chain.emplace_back(c->name);
    return chain;
}

// The names the table gives a class, its bases' included.
std::set<std::string> NamesOf(const ClassRow& cls, const std::vector<Row>& rows)
{
    // A set, because a chain can register one name twice: GetPosition comes from both BaseUnit and
    // IBaseObject and must count once.
    std::set<std::string> names;
    for (const std::string& link : ChainOf(cls)) {
        for (const Row& row : rows) {
            // Global functions have an empty owner, which matches no class, so they are not given
            // to any.
            if (link == row.owner)
                names.insert(row.name);
        }
    }
    return names;
}

class ScriptInterfaceTest : public ScriptWorldFixture {};

TEST_F(ScriptInterfaceTest, EveryClassIsReachableByNameWithItsConstructor)
{
    for (const ClassRow& c : kClasses) {
        // Adds the class to each failure message inside the loop, which would otherwise not say
        // which class failed.
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (c.constructible) {
            // Compares the exact name, so a constructor that yielded an object of a base class
            // would fail. The second argument of assert makes the message show the name actually
            // found.
            RunLua("local made = " + name + "()\n"
                   "assert(class_info(made).name == '" + name + "', class_info(made).name)\n");
        } else {
            // The name has to exist even though calling it must raise an error; without the first
            // assert, a class that was not registered at all would pass the second, because
            // calling nil fails too. The last one checks what the accessor returns.
            RunLua("assert(" + name + " ~= nil)\n"
                   "assert(not pcall(function() return " + name + "() end), 'a script made a " + name + "')\n"
                   "assert(class_info(" + c.make + ").name == '" + name + "')\n");
        }
    }
    // The objects made above are unreachable by now, so they are destroyed here and a fault in
    // doing so shows in this test instead of a later one.
    RunLua("collectgarbage()");
}

// A row a name: the script calls it on the live world through the row's own class and checks what it did.
TEST_F(ScriptInterfaceTest, EveryNameOfTheTableIsCalledOnALiveWorld)
{
    const std::vector<Row> rows = InterfaceRows();
    for (const Row& row : rows) {
        // Gives "BaseUnit.Accelerate" for a method and plain "GetObjMgr" for a global function.
        const std::string label = std::string(row.owner) + (row.owner[0] != '\0' ? "." : "") + row.name;
        SCOPED_TRACE(label);
        // Rows change the world, for instance by removing an object or giving a unit another type,
        // so each starts on a new one. Without this a row would depend on those before it.
        BuildWorld();
        // The function the row's class binds under the name (luabind's class tables hold statics only).
        const ClassRow* owner = FindClass(row.owner);
        // A misspelt owner would otherwise be taken for a global function and run with C as nil.
        // This stops the whole test, since the table itself is then wrong.
        ASSERT_TRUE(owner != nullptr || row.owner[0] == '\0');
        // For an EnergyNode row the chunk begins with C = class_info(EnergyNode()).methods. The
        // assert then tells a name the class lacks from a script that fails for another reason.
        // Setting C and running the row happen in one chunk, so the row's script finds C in place.
        RunLua("C = " + (owner != nullptr ? "class_info(" + std::string(owner->make) + ").methods" : std::string("nil")) + "\n"
               "assert(C == nil or C." + row.name + " ~= nil, 'the class has no " + row.name + "')\n" + row.script);
        // An empty std::function counts as false, so rows given nullptr end with their script.
        if (row.check)
            row.check(*this);
        RunLua("C = nil");
    }
}

// Each class answers the names of its chain, and only those: a main base has no speed, no base unit changes state.
TEST_F(ScriptInterfaceTest, EachClassAnswersExactlyTheNamesOfItsClassChain)
{
    const std::vector<Row> rows = InterfaceRows();
    // Holds the names of global functions too, so the loop below also checks that no object
    // answers to GetObjMgr and the like.
    std::set<std::string> everyName;
    for (const Row& row : rows)
        everyName.insert(row.name);
    for (const ClassRow& c : kClasses) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> own = NamesOf(c, rows);
        // Writes the full answer sheet as a Lua table: for a main base ['GetPosition'] = true but
        // ['Accelerate'] = false. Names that must be missing are listed as well, since the script
        // tests exactly the names it finds here.
        std::string expected = "expected = {";
        for (const std::string& name : everyName)
            expected += "['" + name + "'] = " + (own.count(name) != 0 ? "true" : "false") + ", ";
        // `expected` is a global because the next chunk reads it; a local would end with this one.
        RunLua(expected + "}");
        // Looking a name up on the object also finds inherited methods, which is why the sheet
        // covers the whole chain. The comparison of two booleans catches both a missing and a
        // surplus name. All wrong names are collected before the assert, so one run shows them
        // all, and they are sorted because pairs has no fixed order. `expected` is cleared before
        // the assert, so a failure does not leave it behind.
        RunLua(std::string("local x, wrong = ") + c.make + ", {}\n"
               "for name, answers in pairs(expected) do\n"
               "  if (x[name] ~= nil) ~= answers then wrong[#wrong + 1] = name end\n"
               "end\n"
               "table.sort(wrong)\n"
               "expected = nil\n"
               "assert(#wrong == 0, table.concat(wrong, ', '))\n");
    }
    RunLua("collectgarbage()");
}

// Nothing is bound beyond the table: a name that is not in it is either a slip or an interface nobody checks.
TEST_F(ScriptInterfaceTest, NothingIsBoundBeyondTheTable)
{
    // The test before this one can ask just for names it knows. Here the classes list their own
    // methods, which brings out a name that nobody put in the table.
    const std::vector<Row> rows = InterfaceRows();
    for (const ClassRow& c : kClasses) {
        SCOPED_TRACE(c.name);
        // The inherited names are included, so the check holds whether or not a class's method
        // list repeats those of its bases.
        const std::set<std::string> own = NamesOf(c, rows);
        std::string known = "known = {";
        for (const std::string& name : own)
            known += "['" + name + "'] = true, ";
        RunLua(known + "}");
        // Names starting with two underscores are passed over, since Lua and its bindings use that
        // form for their own entries rather than for methods a script calls by name. What remains
        // must have a row in the class or in one of its bases.
        RunLua("local extra = {}\n"
               "for name, _ in pairs(class_info(" + std::string(c.make) + ").methods) do\n"
               "  if not known[name] and name:sub(1, 2) ~= '__' then extra[#extra + 1] = name end\n"
               "end\n"
               "table.sort(extra)\n"
               "assert(#extra == 0, table.concat(extra, ', '))\n"
               "known = nil\n");
    }
    RunLua("collectgarbage()");
}

// The node is freed with its object: a script that kept it gets an error, never the freed node.
TEST_F(ScriptInterfaceTest, AKeptRenderNodeIsUnreachableOnceItsObjectHasLeftTheWorld)
{
    // The node is kept in a global so that it outlives this chunk. The first SetClampOffset shows
    // that it works while the object is in the world, so the later failure can be put down to the
    // removal.
    RunLua("keptNode = o.RobotGunner:GetRenderNode()\n"
           "keptNode:SetClampOffset(1)\n"
           "GetObjMgr():RemoveObject(id.RobotGunner)\n");
    // Lets the world run one step without the object before new ones are built.
    ServerTick(1.0f / 60.0f);
    BuildWorld();  // new objects, new nodes, perhaps in the same memory
    // pcall turns the expected error into false, so a call that went through would fail the
    // assert. Two different methods are tried, to show that the node as a whole is out of reach.
    RunLua("assert(not pcall(function() keptNode:SetClampOffset(3) end))\n"
           "assert(not pcall(function() keptNode:SetWeight(3) end))\n"
           "keptNode = nil\n");
    // A write through a stale pointer might raise no error and land in a new node placed in the
    // same memory. The script tried to write 3, so no node of the new world may hold that value.
    for (const auto& entry : World().GetObjects())
        EXPECT_NE(entry.second->GetRenderNode()->clampOffset, 3.0f);
}

}  // namespace
