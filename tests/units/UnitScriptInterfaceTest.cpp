// What scripts see of units and formations: names, class chains and the meaning of a few calls.
#include "UnitsFixture.h"

#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"

using math::Vector3;

namespace {

class UnitScriptInterfaceTest : public UnitsFixture {};

TEST_F(UnitScriptInterfaceTest, UnitsAnswerTheirClassChainAndNothingMore)
{
    const int scrapper = AddTyped("ROBOT_SCRAPPER", 0, Vector3())->GetObjectID();
    const int crawler = AddTyped("ROBOT_CRAWLER", 0, Vector3())->GetObjectID();
    // A base is a world object but not a unit, so it serves as the counterexample for the unit
    // calls. It is added directly because AddTyped casts its result to BaseUnit.
    const int base = World().AddObject(Enum("ROBOT_BASE"), 0, Vector3(), -1);
    // The target is written as three numbers and read as a vector, then written as a vector and
    // read by component, which ties both forms to one stored position. Calling a method that a
    // class does not have raises a Lua error, so the two calls on the base sit inside pcall and
    // are expected to fail; without it the chunk would stop there. The closing loop looks the
    // class names up in _G, where a missing registration shows as nil.
    RunLua("local om = GetObjMgr()\n"
           "local u = om:AccessObject(" + std::to_string(scrapper) + ")\n"
           "u:SetTargetPosf(1, 2, 3)\n"
           "local p = u:GetTargetPos()\n"
           "assert(p.x == 1 and p.y == 2 and p.z == 3 and u:GetTargetPosY() == 2)\n"
           "u:SetTargetPos(Vector3(4, 5, 6))\n"
           "assert(u:GetTargetPosX() == 4 and u:GetTargetPosZ() == 6)\n"
           "u:ChangeState(MOVE_STATE)\n"
           "assert(u:GetCurrentOrder() == MOVE_STATE)\n"
           "assert(u:GetStatMaxSpeed() > 0 and u:GetObjectSize() == 1)\n"
           "assert(u:GetRightVector().x == 1)\n"
           "local c = om:AccessObject(" + std::to_string(crawler) + ")\n"
           "assert(c:GetEnergyRange() == 60)\n"
           "local b = om:AccessObject(" + std::to_string(base) + ")\n"
           "assert(not pcall(function() return b:GetStatMaxSpeed() end))\n"
           "assert(not pcall(function() return b:ChangeState(IDLE_STATE) end))\n"
           "assert(GetFormationMgr() == GetFormationMgr())\n"
           "for _, name in ipairs({'MeleeUnit', 'RangedUnit', 'FlyingUnit', 'EnergyUnit', 'RobotCrawler',\n"
           "    'RobotNautilus', 'RobotGunner', 'RobotScrapper', 'ZombieMaggot', 'ZombieImp', 'ZombieFlinger',\n"
           "    'ZombieBrawler', 'FormationManager', 'BaseUnit'}) do\n"
           "  assert(_G[name] ~= nil, name)\n"
           "end\n");
}

TEST_F(UnitScriptInterfaceTest, ScriptsFileAndReadFormations)
{
    // The leader stands away from the origin and the member on it, so the script can tell whose
    // position it gets. No tick runs here, so the slots have not been placed yet, and the new
    // member is answered with the leader's own (3, 0, 4).
    const int leader = AddTyped("ROBOT_SCRAPPER", 0, Vector3(3, 0, 4))->GetObjectID();
    const int member = AddTyped("ROBOT_SCRAPPER", 0, Vector3())->GetObjectID();
    RunLua("local fm = GetFormationMgr()\n"
           "assert(fm:AddToFormation(" + std::to_string(leader) + ", " + std::to_string(member) + "))\n"
           "assert(not fm:AddToFormation(5, 5))\n"
           "local p = fm:GetFormationPos(" + std::to_string(leader) + ", " + std::to_string(member) + ")\n"
           "assert(p.x == 3 and p.y == 0 and p.z == 4)\n"
           "fm:RemoveFromFormation(" + std::to_string(leader) + ", " + std::to_string(member) + ")\n");
    // Taking out the last member must remove the formation itself and not leave an empty entry
    // behind.
    EXPECT_TRUE(Formations().GetFormations().empty());
}

}  // namespace

namespace {

TEST_F(UnitScriptInterfaceTest, EveryShippedStateTableHasItsThreeFunctions)
{
    // Names are put together from parts: 'Combat' and 'Idle' give StateCombatUnitIdle. The energy
    // list has no Attack or MoveAttack, as those units do not fight. rawget skips metatables, so a
    // function must sit in the table itself and cannot be inherited. The constants are checked
    // against -1 as well, because a test for a number alone would let it pass.
    RunLua("for _, kind in ipairs({'Combat', 'Energy'}) do\n"
           "  local states = kind == 'Combat' and {'Idle', 'Attack', 'Defend', 'Move', 'MoveAttack', 'Death', 'Client'}\n"
           "      or {'Idle', 'Defend', 'Move', 'Death', 'Client'}\n"
           "  for _, state in ipairs(states) do\n"
           "    local name = 'State' .. kind .. 'Unit' .. state\n"
           "    local t = _G[name]\n"
           "    assert(type(t) == 'table', name)\n"
           "    for _, f in ipairs({'Enter', 'Execute', 'Exit'}) do\n"
           "      assert(type(rawget(t, f)) == 'function', name .. '.' .. f)\n"
           "    end\n"
           "  end\n"
           "end\n"
           "for _, state in ipairs({'IDLE_STATE', 'MOVE_STATE', 'ATTACK_STATE', 'DEFEND_STATE', 'MOVE_ATTACK_STATE',\n"
           "    'DEATH_STATE', 'LINE_FORMATION', 'SKIRMISH_FORMATION', 'PHALANX_FORMATION', 'CIRCLE_FORMATION',\n"
           "    'NO_STATUS', 'STATUS_SLOW', 'STATUS_HASTE', 'FLYING_UNIT_OFFSET', 'DEATH_DURATION'}) do\n"
           "  assert(type(_G[state]) == 'number' and _G[state] ~= -1, state)\n"
           "end\n");
}

}  // namespace
