// Orders reach a unit's Lua state tables: which table runs, what Enter, Execute and Exit see, and
// what broken tables do to the unit (nothing: it goes on).
#include "UnitsFixture.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/UnitStateMachine.h"

#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/MeleeUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

using math::Vector3;
using Log = std::vector<std::string>;

namespace {

// Every combat and energy table logs its calls into the Lua list "log"; the melee initialiser
// logs too, so the order of construction shows.
const char* const kLoggingTables = R"(
log = {}
local function Logged(name)
    return {
        Enter = function(u) log[#log + 1] = name .. ".Enter" end,
        Execute = function(u) log[#log + 1] = name .. ".Execute" end,
        Exit = function(u) log[#log + 1] = name .. ".Exit" end,
    }
end
for _, kind in ipairs({"Combat", "Energy"}) do
    for _, state in ipairs({"Idle", "Attack", "Defend", "Move", "MoveAttack", "Death", "Client"}) do
        _G["State" .. kind .. "Unit" .. state] = Logged(kind .. state)
    end
end
local init = InitRobotScrapper
function InitRobotScrapper(u) log[#log + 1] = "Init"; init(u) end
)";

class UnitStateMachineTest : public UnitsFixture {
protected:
    // The base must run first: the chunk keeps the existing InitRobotScrapper in a local to call
    // it from its wrapper, and would keep nil if the scripts were not loaded yet.
    void SetUp() override
    {
        UnitsFixture::SetUp();
        RunLua(kLoggingTables);
    }

    BaseUnit* Scrapper() { return AddTyped("ROBOT_SCRAPPER", 0, Vector3()); }
    // Swapping the list is enough, since the logging functions look up the global log at each call
    // and so write to the new one.
    void ClearLog() { RunLua("log = {}"); }
};

TEST_F(UnitStateMachineTest, AnAuthorityUnitEntersIdleBeforeItsInitialiserRuns)
{
    BaseUnit* unit = Scrapper();
    EXPECT_EQ(StateOf(unit), "StateCombatUnitIdle");
    // Enter of the first state runs before the initialiser, so a script's Enter cannot count on
    // the stats that the initialiser sets.
    EXPECT_EQ(LuaLog(), (Log{"CombatIdle.Enter", "Init"}));
    EXPECT_EQ(unit->GetCurrentHealth(), unit->GetStatMaxHealth());
}

TEST_F(UnitStateMachineTest, AClientUnitStartsInItsClientTable)
{
    // Set before the units are made, because the starting table is chosen at construction. The
    // owner makes no difference: a unit of player 0 and one of player 1 both begin in a client
    // table.
    SetLocalPlayer(0);
    EXPECT_EQ(StateOf(Scrapper()), "StateCombatUnitClient");
    EXPECT_EQ(StateOf(AddTyped("ZOMBIE_MAGGOT", 1, Vector3())), "StateEnergyUnitClient");
}

TEST_F(UnitStateMachineTest, ChangingStateExitsTheOldTableAndEntersTheNew)
{
    BaseUnit* unit = Scrapper();
    ClearLog();
    // Exit and Enter run inside this call; Execute waits for the next Step.
    unit->ChangeState(Enum("MOVE_STATE"));
    Step(0.1f);
    EXPECT_EQ(LuaLog(), (Log{"CombatIdle.Exit", "CombatMove.Enter", "CombatMove.Execute"}));
}

TEST_F(UnitStateMachineTest, ReenteringTheCurrentStateDoesNothingButEndsTheDefence)
{
    BaseUnit* unit = Scrapper();
    ClearLog();
    // 7 need not belong to an object: the id is just stored, and -1 stands for defending no one.
    unit->SetDefendID(7);
    unit->ChangeState(Enum("IDLE_STATE"));
    EXPECT_TRUE(LuaLog().empty());
    EXPECT_EQ(unit->GetDefendID(), -1);
}

TEST_F(UnitStateMachineTest, OnlyTheDefendStateKeepsTheDefendedId)
{
    BaseUnit* unit = Scrapper();
    unit->SetDefendID(7);
    // The id goes in before the state change, because entering the defend state keeps what is
    // already there, while other orders reset it.
    unit->ChangeState(Enum("DEFEND_STATE"));
    EXPECT_EQ(unit->GetDefendID(), 7);
    EXPECT_EQ(StateOf(unit), "StateCombatUnitDefend");
    unit->ChangeState(12345);  // maps to no table: only the defence ends
    EXPECT_EQ(unit->GetDefendID(), -1);
    EXPECT_EQ(StateOf(unit), "StateCombatUnitDefend");
}

TEST_F(UnitStateMachineTest, AnEnergyUnitOrderedToAttackKeepsItsStateAndLosesItsDefence)
{
    BaseUnit* unit = AddTyped("ROBOT_CRAWLER", 0, Vector3());
    unit->SetDefendID(3);
    ClearLog();
    // The logging tables do include attack tables for energy units, so the empty log shows that an
    // energy unit does not map these orders to a table at all, not that the table is missing.
    unit->ChangeState(Enum("ATTACK_STATE"));
    unit->ChangeState(Enum("MOVE_ATTACK_STATE"));
    EXPECT_EQ(StateOf(unit), "StateEnergyUnitIdle");
    EXPECT_EQ(unit->GetDefendID(), -1);
    EXPECT_TRUE(LuaLog().empty());
}

TEST_F(UnitStateMachineTest, DeathSwitchesToTheDeathTableAndLeavesTheDefence)
{
    BaseUnit* unit = Scrapper();
    unit->SetDefendID(5);
    unit->Destroy();
    EXPECT_EQ(StateOf(unit), "StateCombatUnitDeath");
    // Destroy switches tables without resetting the defended id, unlike an order to a state other
    // than defend.
    EXPECT_EQ(unit->GetDefendID(), 5);
    // ROBOT_SCRAPPER is of the melee class, which makes the cast valid. It is needed because the
    // state machine is reached through the concrete class and not through BaseUnit.
    auto* melee = static_cast<MeleeUnit*>(unit);
    EXPECT_EQ(melee->GetStateMachine().GetPreviousStateName(), "StateCombatUnitIdle");
}

TEST_F(UnitStateMachineTest, StateFunctionsSeeTheUnitAsItsOwnClass)
{
    // Enter works in both directions: it copies the unit's max speed to the global seen and writes
    // 9 back to the unit. No Step follows, so this also shows that Enter runs within ChangeState.
    RunLua("StateCombatUnitMove = { Enter = function(u) seen = u:GetStatMaxSpeed() u:SetStatDecisionBuffer(9) end,"
           " Execute = function(u) end, Exit = function(u) end }");
    BaseUnit* unit = Scrapper();
    unit->ChangeState(Enum("MOVE_STATE"));
    EXPECT_EQ(Enum("seen"), static_cast<int>(unit->GetStatMaxSpeed()));
    EXPECT_FLOAT_EQ(unit->GetStatDecisionBuffer(), 9.0f);
}

// State functions are called straight from the Lua stack: the report names the table the failing
// function belongs to even when it changed the state first, a function a script replaces is the one
// called next, and nothing is left on the stack, whatever the calls did.
TEST_F(UnitStateMachineTest, CallsUseTheTablesOfTheMomentAndLeaveTheStackAsItWas)
{
    // Execute moves the unit to the attack state and then fails, so by the time of the report the
    // current table is no longer the one whose function broke.
    RunLua("StateCombatUnitMove.Execute = function(u) u:ChangeState(ATTACK_STATE) error('move broke') end");
    BaseUnit* unit = Scrapper();
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    const int top = lua_gettop(state);
    unit->ChangeState(Enum("MOVE_STATE"));
    testing::internal::CaptureStderr();
    Step(0.1f);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("StateCombatUnitMove.Execute skipped: "), std::string::npos) << said;
    EXPECT_NE(said.find("move broke"), std::string::npos) << said;
    // The change made before the error stands; a failing function does not undo it.
    EXPECT_EQ(StateOf(unit), "StateCombatUnitAttack");
    EXPECT_EQ(lua_gettop(state), top);

    // The unit is already in this state, so the new function can run only if it is fetched from
    // the table at the call and not kept from Enter.
    RunLua("StateCombatUnitAttack.Execute = function(u) log[#log + 1] = 'replaced' end");
    ClearLog();
    Step(0.1f);
    EXPECT_EQ(LuaLog(), (Log{"replaced"}));

    // A missing function must not leave anything behind either: one forgotten stack slot per frame
    // would put the top 50 higher.
    RunLua("StateCombatUnitAttack.Execute = nil");
    for (int frame = 0; frame < 50; ++frame)
        Step(0.1f);
    EXPECT_EQ(lua_gettop(state), top);
}

// The script runs over fresh logging tables and damages one function; the name marks the case in a
// failure message.
struct BrokenCase {
    const char* name;
    const char* script;
};

// The first two rows break the way out of Idle, the next two the way into Move, and the last two
// break Move while it runs.
const BrokenCase kBrokenCases[] = {
    {"no Exit", "StateCombatUnitIdle.Exit = nil"},
    {"Exit raises", "StateCombatUnitIdle.Exit = function(u) error('exit broke') end"},
    {"no Enter", "StateCombatUnitMove.Enter = nil"},
    {"Enter raises", "StateCombatUnitMove.Enter = function(u) error('enter broke') end"},
    {"Execute raises", "StateCombatUnitMove.Execute = function(u) error('execute broke') end"},
    {"Execute is a number", "StateCombatUnitMove.Execute = 3"},
};

TEST_F(UnitStateMachineTest, BrokenStateFunctionsAreSkippedAndTheUnitGoesOn)
{
    for (const BrokenCase& c : kBrokenCases) {
        // Restores the tables that the previous case damaged. It also wraps the initialiser once
        // more, so "Init" is logged several times by later units, which does not matter as this
        // test does not read the log.
        RunLua(kLoggingTables);
        RunLua(c.script);
        BaseUnit* unit = Scrapper();
        unit->SetCurrentSpeed(2.0f);
        unit->ChangeState(Enum("MOVE_STATE"));
        EXPECT_EQ(StateOf(unit), "StateCombatUnitMove") << c.name;
        const float z = unit->GetPositionZ();
        Step(0.5f);
        Step(0.5f);
        // Speed 2 over two steps of 0.5 s gives 2.0 along z, so the unit keeps moving although its
        // state functions fail.
        EXPECT_NEAR(unit->GetPositionZ(), z + 2.0f, 1e-4f) << c.name;
        EXPECT_TRUE(World().ObjectExists(unit->GetObjectID())) << c.name;
        World().ClearAllObjects();
    }
}

TEST_F(UnitStateMachineTest, AMissingOrForeignStateTableChangesNothing)
{
    BaseUnit* unit = Scrapper();
    // Covers both ways for the lookup to fail, a global that is nil and one that is not a table.
    RunLua("StateCombatUnitMove = nil; StateCombatUnitAttack = 'not a table'");
    ClearLog();
    unit->ChangeState(Enum("MOVE_STATE"));
    unit->ChangeState(Enum("ATTACK_STATE"));
    EXPECT_EQ(StateOf(unit), "StateCombatUnitIdle");
    // An empty log means that Idle's Exit was not called either: the new table has to be found
    // before the old state is left, or the unit would be between states.
    EXPECT_TRUE(LuaLog().empty());
}

// Tables whose "Enter" changes to one another: the nesting stops at a bound with one report, the unit is left in one
// of them, and it goes on updating.
struct ChangeLoopCase {
    const char* name;
    const char* script;
};

// Each function counts in the global enters before it asks for the next state, which makes the
// depth measurable. In the third row entering Move is harmless, and the chain starts when the
// later attack order makes the unit leave it.
const ChangeLoopCase kChangeLoopCases[] = {
    {"two tables entering each other",
     "StateCombatUnitMove.Enter = function(u) enters = enters + 1; u:ChangeState(ATTACK_STATE) end\n"
     "StateCombatUnitAttack.Enter = function(u) enters = enters + 1; u:ChangeState(MOVE_STATE) end\n"},
    {"three tables entering the next",
     "StateCombatUnitMove.Enter = function(u) enters = enters + 1; u:ChangeState(ATTACK_STATE) end\n"
     "StateCombatUnitAttack.Enter = function(u) enters = enters + 1; u:ChangeState(DEFEND_STATE) end\n"
     "StateCombatUnitDefend.Enter = function(u) enters = enters + 1; u:ChangeState(MOVE_STATE) end\n"},
    {"a table whose Exit changes the state",
     "StateCombatUnitMove.Exit = function(u) enters = enters + 1; u:ChangeState(DEFEND_STATE) end\n"},
};

TEST_F(UnitStateMachineTest, StateChangesThatLoopStopAtABound)
{
    testing::internal::CaptureStderr();
    for (const ChangeLoopCase& c : kChangeLoopCases) {
        RunLua(kLoggingTables);
        RunLua(std::string("enters = 0\n") + c.script);
        BaseUnit* unit = Scrapper();
        unit->ChangeState(Enum("MOVE_STATE"));
        unit->ChangeState(Enum("ATTACK_STATE"));
        // Two calls above can each start a chain of nested changes, hence twice the bound. The
        // counter starts again at 0 for each case.
        EXPECT_LE(tessel::GetLuaInt("enters"), 2 * UnitStateMachine<BaseUnit>::kMaxNestedChanges) << c.name;
        EXPECT_NE(StateOf(unit), "StateCombatUnitIdle") << c.name;
        Step(0.1f);
        EXPECT_TRUE(World().ObjectExists(unit->GetObjectID())) << c.name;
        World().ClearAllObjects();
    }
    // The capture spans all the cases, so this asks for the report at least once and not once per
    // case.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("nest more than"), std::string::npos) << said;
}

// Units that never fight because their attack table is gone: said once, by name, however many units try how often.
TEST_F(UnitStateMachineTest, AStateThatNamesNoTableIsReportedOnce)
{
    RunLua("StateCombatUnitMoveAttack = nil");
    testing::internal::CaptureStderr();
    // Three units with two attempts each make six failures, and still one report is expected. The
    // second search begins one character after the first hit, so it finds a repeat if there is
    // one.
    for (int i = 0; i < 3; ++i) {
        BaseUnit* unit = Scrapper();
        unit->ChangeState(Enum("MOVE_ATTACK_STATE"));
        unit->ChangeState(Enum("MOVE_ATTACK_STATE"));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string report = "StateCombatUnitMoveAttack skipped: there is no such state table";
    const std::size_t first = said.find(report);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(report, first + 1), std::string::npos) << said;
}

}  // namespace
