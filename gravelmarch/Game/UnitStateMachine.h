#pragma once
// Runs a unit's behaviour from Lua state tables. A state is a global table with the functions
// "Enter", "Execute" and "Exit", each called with the unit (as its own class, so the script sees
// every method of that class). The machine keeps the current and the previous state; a global
// state is kept for completeness and nothing sets it.
//
// Broken content never stops the world: a state name that names no table leaves the machine as
// it is (reported once per name), and a function that is missing or raises an error is reported on standard error (once
// per table, function and message) and skipped; the unit goes on in the state it switched to.
#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/LuaInitialiser.h"

#include <exception>
#include <string>

#include <luabind/detail/convert_to_lua.hpp>
#include <luabind/detail/pcall.hpp>
#include <luabind/luabind.hpp>

namespace unit_state_detail {

// The global table of that name, or an empty reference (reported when the global is set to
// something that is not a table).
luabind::object FindStateTable(const std::string& name);
// The one copy of a state name, kept for the program's life: a machine holds it by pointer, so
// what it names stays put while a state function changes the state.
const std::string& KeptName(const std::string& name);
// With a state table on top of the stack: replaces it with its function (read raw), or pops it
// and answers false, reported, when it has none.
bool PushStateFunction(lua_State* state, const std::string& tableName, const char* function);
void ReportStateFailure(const std::string& tableName, const char* function, const std::string& message);

}  // namespace unit_state_detail

template <class Owner>
class UnitStateMachine {
public:
    explicit UnitStateMachine(Owner* owner = nullptr) : m_owner(owner) {}

    // The unit the state functions receive.
    void SetOwner(Owner* owner) { m_owner = owner; }
    Owner* GetOwner() const { return m_owner; }

    // The global state's "Execute", then the current state's.
    void Update()
    {
        Call(m_globalState, *m_globalName, "Execute");
        Call(m_currentState, *m_currentName, "Execute");
    }

    // Changes from inside "Enter" or "Exit" nest; deeper than this they are dropped (reported), so two
    // tables whose "Enter" changes to each other cannot recurse until Lua's C stack runs out.
    static constexpr int kMaxNestedChanges = 8;

    // Exit the current table and enter the named one; nothing for an unknown name or the
    // current table itself (a state is not restarted by re-entering it).
    void ChangeState(const std::string& name)
    {
        if (m_changeDepth >= kMaxNestedChanges) {
            unit_state_detail::ReportStateFailure(name, "", "state changes made from Enter or Exit nest more than " +
                                                                std::to_string(kMaxNestedChanges) +
                                                                " deep; the change is dropped");
            return;
        }
        luabind::object next = unit_state_detail::FindStateTable(name);
        if (!next.is_valid())
            return;
        if (m_currentState.is_valid() && next == m_currentState)
            return;
        ++m_changeDepth;
        m_previousState = m_currentState;
        m_previousName = m_currentName;
        Call(m_currentState, *m_currentName, "Exit");
        m_currentState = next;
        m_currentName = &unit_state_detail::KeptName(name);
        Call(m_currentState, *m_currentName, "Enter");
        --m_changeDepth;
    }

    // The named table becomes current and is entered; no "Exit" runs and the previous state stays.
    void SetCurrentState(const std::string& name)
    {
        m_currentState = unit_state_detail::FindStateTable(name);
        m_currentName = &unit_state_detail::KeptName(m_currentState.is_valid() ? name : std::string());
        Call(m_currentState, *m_currentName, "Enter");
    }

    const luabind::object& GetCurrentState() const { return m_currentState; }
    const luabind::object& GetPreviousState() const { return m_previousState; }
    // The global name the current table was found under ("" while there is none).
    const std::string& GetCurrentStateName() const { return *m_currentName; }
    const std::string& GetPreviousStateName() const { return *m_previousName; }

private:
    // Runs every frame for every unit, so it works the Lua stack itself: the table and its
    // function are on the stack before the call, which may change the state (and with it the
    // table the machine holds); the name is a kept one, which no change moves.
    void Call(const luabind::object& table, const std::string& tableName, const char* function)
    {
        if (!table.is_valid() || m_owner == nullptr)
            return;
        lua_State* state = table.interpreter();
        const int top = lua_gettop(state);
        table.push(state);
        if (!unit_state_detail::PushStateFunction(state, tableName, function)) {
            lua_settop(state, top);
            return;
        }
        try {
            luabind::detail::convert_to_lua(state, ScriptHandle<Owner>(m_owner));
        } catch (const std::exception& e) {
            lua_settop(state, top);
            unit_state_detail::ReportStateFailure(tableName, function, e.what());
            return;
        }
        if (luabind::detail::pcall(state, 1, 0) != 0)
            unit_state_detail::ReportStateFailure(tableName, function, lua_initialiser_detail::TakeErrorText(state));
        lua_settop(state, top);
    }

    Owner* m_owner;
    luabind::object m_previousState;
    luabind::object m_currentState;
    luabind::object m_globalState;
    const std::string* m_previousName = &unit_state_detail::KeptName(std::string());
    const std::string* m_currentName = m_previousName;
    const std::string* m_globalName = m_previousName;
    int m_changeDepth = 0;  // ChangeState calls now running on this machine
};
