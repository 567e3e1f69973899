// Script class "ObjectManager" and the accessor "GetObjMgr".
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <luabind/luabind.hpp>

void RegisterManagerBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<ObjectManager>("ObjectManager")
            .def("AddObject", &ObjectManager::AddObject)
            .def("AddObjectF", &ObjectManager::AddObjectF)
            .def("FindEngageEnemy", &ObjectManager::FindEngageEnemy)
            .def("AccessObject", &ObjectManager::AccessObject)
            .def("RemoveObject", &ObjectManager::RemoveObject)
            .def("ObjectExists", &ObjectManager::ObjectExists)
            .def("ObjectAlive", &ObjectManager::ObjectAlive),
        def("GetObjMgr", &GetObjMgr)
    ];
}
