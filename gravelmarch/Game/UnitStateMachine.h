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

#include <luabind/luabind.hpp>

namespace unit_state_detail {

// The global table of that name, or an empty reference (reported when the global is set to
// something that is not a table).
luabind::object FindStateTable(const std::string& name);
// The function of a state table, or an empty reference (reported) when it has none.
luabind::object FindStateFunction(const luabind::object& table, const std::string& tableName, const char* function);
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
        Call(m_globalState, m_globalName, "Execute");
        Call(m_currentState, m_currentName, "Execute");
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
        Call(m_currentState, m_currentName, "Exit");
        m_currentState = next;
        m_currentName = name;
        Call(m_currentState, m_currentName, "Enter");
        --m_changeDepth;
    }

    // The named table becomes current and is entered; no "Exit" runs and the previous state stays.
    void SetCurrentState(const std::string& name)
    {
        m_currentState = unit_state_detail::FindStateTable(name);
        m_currentName = m_currentState.is_valid() ? name : std::string();
        Call(m_currentState, m_currentName, "Enter");
    }

    const luabind::object& GetCurrentState() const { return m_currentState; }
    const luabind::object& GetPreviousState() const { return m_previousState; }
    // The global name the current table was found under ("" while there is none).
    const std::string& GetCurrentStateName() const { return m_currentName; }
    const std::string& GetPreviousStateName() const { return m_previousName; }

private:
    // The table and its name are taken by value: the function called may change the state.
    void Call(luabind::object table, std::string tableName, const char* function)
    {
        if (!table.is_valid() || m_owner == nullptr)
            return;
        luabind::object callee = unit_state_detail::FindStateFunction(table, tableName, function);
        if (!callee.is_valid())
            return;
        try {
            luabind::call_function<void>(callee, ScriptHandle<Owner>(m_owner));
        } catch (const luabind::error& e) {
            unit_state_detail::ReportStateFailure(tableName, function, lua_initialiser_detail::TakeErrorText(e.state()));
        } catch (const std::exception& e) {
            unit_state_detail::ReportStateFailure(tableName, function, e.what());
        }
    }

    Owner* m_owner;
    luabind::object m_previousState;
    luabind::object m_currentState;
    luabind::object m_globalState;
    std::string m_previousName;
    std::string m_currentName;
    std::string m_globalName;
    int m_changeDepth = 0;  // ChangeState calls now running on this machine
};
