// Script class of the object base, "IBaseObject" (units: UnitBindings, UnitClassBindings; heroes: HeroBindings).
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ScriptHandle.h"

#include "core/Renderer/RenderNode.h"

#include "core/Bindings/ScriptVector3.h"

#include <luabind/luabind.hpp>

namespace {

// Vectors go to scripts as copies: a script may keep one after the object is gone.
tessel::ScriptVector3 GetPosition(const IBaseObject& object) { return tessel::ScriptVector3(object.GetPosition()); }
tessel::ScriptVector3 GetPosition2D(const IBaseObject& object) { return tessel::ScriptVector3(object.GetPosition2D()); }
// The node is the object's and goes with it: a script that keeps it reaches it only while the object lives.
ScriptHandle<tessel::RenderNode, IBaseObject> GetRenderNode(IBaseObject& object)
{
    return ScriptHandle<tessel::RenderNode, IBaseObject>(object.GetRenderNode(), &object);
}

}  // namespace

void RegisterObjectBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<IBaseObject>("IBaseObject")
            .def(constructor<>())
            .def("GetPosition", &GetPosition)
            .def("GetPosition2D", &GetPosition2D)
            .def("GetPositionX", &IBaseObject::GetPositionX)
            .def("GetPositionY", &IBaseObject::GetPositionY)
            .def("GetPositionZ", &IBaseObject::GetPositionZ)
            .def("GetObjectID", &IBaseObject::GetObjectID)
            .def("FaceToward", &IBaseObject::FaceToward)
            .def("GetAtVector", &IBaseObject::GetAtVector)
            .def("GetCurrentSpeed", &IBaseObject::GetCurrentSpeed)
            .def("MatchSpeed", &IBaseObject::MatchSpeed)
            .def("GetRenderNode", &GetRenderNode)
            .def("GetExperienceValue", &IBaseObject::GetExperienceValue)
            .def("SetExperienceValue", &IBaseObject::SetExperienceValue)
            .def("GetObjectSize", &IBaseObject::GetObjectSize)
    ];
}
