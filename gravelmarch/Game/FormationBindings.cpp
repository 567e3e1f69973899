// Script class "FormationManager" (no constructor: there is one) and the accessor "GetFormationMgr".
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/GameBindings.h"

#include <luabind/luabind.hpp>

void RegisterFormationBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<FormationManager>("FormationManager")
            .def("AddToFormation", &FormationManager::AddToFormation)
            .def("RemoveFromFormation", &FormationManager::RemoveFromFormation)
            .def("GetFormationPos", &FormationManager::GetFormationPos),
        def("GetFormationMgr", &GetFormationMgr)
    ];
}
