// Script class "SpellManager" (with a constructor, as scripts may make one of their own) and the accessor
// "GetSpellMgr", through which the spell scripts define the spells and summons.
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/SpellManager.h"

#include <luabind/luabind.hpp>

void RegisterSpellBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<SpellManager>("SpellManager")
            .def(constructor<>())
            .def("AddSpell", &SpellManager::AddSpell)
            .def("AddSummon", &SpellManager::AddSummon),
        def("GetSpellMgr", &GetSpellMgr)
    ];
}
