// Script class "ObjectManager" and the accessor "GetObjMgr".
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptHandle.h"

#include <luabind/luabind.hpp>

namespace {

// Scripts get a handle, never the raw pointer: one kept past the object's removal must not reach
// freed memory.
ScriptHandle<IBaseObject> AccessObjectForScript(const ObjectManager& objects, int id)
{
    return ScriptHandle<IBaseObject>(objects.AccessObject(id));
}

}  // namespace

void RegisterManagerBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<ObjectManager>("ObjectManager")
            .def("AddObject", &ObjectManager::AddObject)
            .def("AddObjectF", &ObjectManager::AddObjectF)
            .def("FindEngageEnemy", &ObjectManager::FindEngageEnemy)
            .def("AccessObject", &AccessObjectForScript)
            .def("RemoveObject", &ObjectManager::RemoveObject)
            .def("ObjectExists", &ObjectManager::ObjectExists)
            .def("ObjectAlive", &ObjectManager::ObjectAlive),
        def("GetObjMgr", &GetObjMgr)
    ];
}
