#pragma once
// What the four unit classes (melee, ranged, flying, energy) share: a state machine that reaches
// Lua as the concrete class, orders mapped to state tables, the initial state (the idle table on
// the authority, the client table on a client) and the death table after Destroy.
//
// The class's own constructor calls EnterInitialState once its class constant is set, so the
// initial "Enter" runs before the unit type has set type, faction and statistics. The machine
// learns its owner only then: before the class's own constructor runs, `this` is no Owner yet.
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/UnitStateMachine.h"
#include "gravelmarch/Game/UnitStateTables.h"

template <class Owner>
class StateDrivenUnit : public BaseUnit {
public:
    void Update(float dt) override
    {
        BaseUnit::Update(dt);
        Machine().Update();
    }

    void EnterInitialState() override
    {
        const bool authority = tessel::Singleton<ObjectManager>::Instance().IsAuthority();
        Machine().SetCurrentState(authority ? m_tables.idle : m_tables.client);
    }

    // Every state but DEFEND_STATE ends the defence, also one the class has no table for.
    void ChangeState(int state) override
    {
        if (state != tessel::GetLuaInt(UnitStateTables::kDefendState))
            m_defendId = -1;
        if (const char* table = m_tables.TableFor(state))
            Machine().ChangeState(table);
    }

    // The death table by name: the defence is left as it was.
    void Destroy() override
    {
        BaseUnit::Destroy();
        Machine().ChangeState(m_tables.death);
    }

    UnitStateMachine<Owner>& GetStateMachine() { return Machine(); }
    const UnitStateMachine<Owner>& GetStateMachine() const { return m_machine; }

protected:
    StateDrivenUnit(const char* classGlobal, const UnitStateTables& tables)
        : m_tables(tables)
    {
        m_class = tessel::GetLuaInt(classGlobal);
    }

private:
    // Called only once the Owner part of this object exists.
    UnitStateMachine<Owner>& Machine()
    {
        m_machine.SetOwner(static_cast<Owner*>(this));
        return m_machine;
    }

    UnitStateMachine<Owner> m_machine;
    const UnitStateTables& m_tables;
};
