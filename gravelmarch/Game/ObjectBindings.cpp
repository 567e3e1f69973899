// Script class of the object base, "IBaseObject" (units: UnitBindings, UnitClassBindings; heroes: HeroBindings).
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/IBaseObject.h"

#include "core/Renderer/RenderNode.h"

#include <luabind/luabind.hpp>

namespace {

// Vectors go to scripts as copies: a script may keep one after the object is gone.
math::Vector3 GetPosition(const IBaseObject& object) { return object.GetPosition(); }

}  // namespace

void RegisterObjectBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<IBaseObject>("IBaseObject")
            .def("GetPosition", &GetPosition)
            .def("GetPosition2D", &IBaseObject::GetPosition2D)
            .def("GetPositionX", &IBaseObject::GetPositionX)
            .def("GetPositionY", &IBaseObject::GetPositionY)
            .def("GetPositionZ", &IBaseObject::GetPositionZ)
            .def("GetObjectID", &IBaseObject::GetObjectID)
            .def("FaceToward", &IBaseObject::FaceToward)
            .def("GetAtVector", &IBaseObject::GetAtVector)
            .def("GetCurrentSpeed", &IBaseObject::GetCurrentSpeed)
            .def("MatchSpeed", &IBaseObject::MatchSpeed)
            .def("GetRenderNode", &IBaseObject::GetRenderNode)
            .def("GetExperienceValue", &IBaseObject::GetExperienceValue)
            .def("SetExperienceValue", &IBaseObject::SetExperienceValue)
            .def("GetObjectSize", &IBaseObject::GetObjectSize)
    ];
}
