/*
 * Gives the unit suites a world with empty formations and statuses, a server tick stepped by hand,
 * and short ways to add units, send them orders and read their state back. Units and constants are
 * named by Lua globals, so the tests use the values the scripts define. Orders go through the
 * event manager and the tick handles events before units, so a test sends an order and then runs
 * ticks. The formation and status managers are singletons that outlive a test, which is why they
 * are emptied both before and after it.
 */
#include "UnitsFixture.h"

#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FlyingUnit.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/MeleeUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/RangedUnit.h"
#include "gravelmarch/Game/StatusManager.h"

#include <luabind/luabind.hpp>

void UnitsFixture::SetUp()
{
    WorldFixture::SetUp();
    Formations().Clear();
    Statuses().Clear();
    // As the bootstrap wires it (another suite's fixture may have cleared it).
    Events().SetFormationFiling(
        [](int leader, int member) { return GetFormationMgr()->AddToFormation(leader, member); });
}

void UnitsFixture::TearDown()
{
    // Both managers are emptied while the world still stands, since their entries refer to its
    // units by id.
    Statuses().Clear();
    Formations().Clear();
    // Without this, the next test could read the calls of this one.
    RunLua("log = nil");
    WorldFixture::TearDown();
}

FormationManager& UnitsFixture::Formations()
{
    return tessel::Singleton<FormationManager>::Instance();
}

StatusManager& UnitsFixture::Statuses()
{
    return tessel::Singleton<StatusManager>::Instance();
}

// The order matters. The clock moves first so that statuses end on time, events hand out orders
// before the formations are placed, and slots are placed before the units move. A slot therefore
// reflects where the leader stood at the start of the tick.
void UnitsFixture::ServerTick(float dt)
{
    clock.StepSeconds(dt);
    Statuses().Update();
    Events().Update();
    Formations().UpdateFormations();
    World().Update(dt);
}

void UnitsFixture::RunTicks(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        ServerTick(dt);
}

// Gives null if the world refuses the object. The cast is unchecked, so the type must be one of a
// unit; other objects have to be added through World().
BaseUnit* UnitsFixture::AddTyped(const char* typeGlobal, int player, const math::Vector3& position)
{
    const int id = World().AddObject(Enum(typeGlobal), player, position, -1);
    return id == -1 ? nullptr : static_cast<BaseUnit*>(World().AccessObject(id));
}

void UnitsFixture::Order(const char* orderGlobal, int unitId, const math::Vector3& point)
{
    // The event takes three values, and this order needs two, so the last one is filled.
    Events().SendEvent(Enum(orderGlobal), Event::Value(unitId), Event::Value(point), Event::Filler());
}

void UnitsFixture::OrderDefend(int unitId, int leaderId, const char* formationGlobal)
{
    Events().SendEvent(Enum("DEFEND_ORDER"), Event::Value(unitId), Event::Value(leaderId),
                       Event::Value(Enum(formationGlobal)));
}

// Each unit class keeps its own state machine, so the classes are tried in turn. A null pointer
// matches none of them and gives an empty string.
std::string UnitsFixture::StateOf(BaseUnit* unit)
{
    if (auto* melee = dynamic_cast<MeleeUnit*>(unit))
        return melee->GetStateMachine().GetCurrentStateName();
    if (auto* ranged = dynamic_cast<RangedUnit*>(unit))
        return ranged->GetStateMachine().GetCurrentStateName();
    if (auto* flying = dynamic_cast<FlyingUnit*>(unit))
        return flying->GetStateMachine().GetCurrentStateName();
    if (auto* energy = dynamic_cast<EnergyUnit*>(unit))
        return energy->GetStateMachine().GetCurrentStateName();
    return "";
}

std::vector<std::string> UnitsFixture::LuaLog()
{
    std::vector<std::string> out;
    lua_State* state = tessel::Singleton<tessel::LuaEnv>::Instance().GetState();
    luabind::object log = luabind::globals(state)["log"];
    // Without a list, as after TearDown sets it to nil, the result is empty rather than an error.
    if (luabind::type(log) != LUA_TTABLE)
        return out;
    // Entries must be strings, as object_cast throws on a value it cannot convert.
    for (luabind::iterator it(log), end; it != end; ++it)
        out.push_back(luabind::object_cast<std::string>(*it));
    return out;
}
