// Script classes of the object base and the units: "IBaseObject", "BaseUnit", "EnergyUnit" (heroes: HeroBindings).
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/IBaseObject.h"

#include "core/Renderer/RenderNode.h"

#include <luabind/luabind.hpp>

namespace {

void SetStatMaxHealth(IBaseObject& object, int health) { object.SetStatMaxHealth(health); }
int GetStatMaxHealth(const IBaseObject& object) { return object.GetStatMaxHealth(); }
// The script's health setter: the health rule, capped at the maximum.
void SetCurrentHealth(IBaseObject& object, int health)
{
    object.SetHealthByRule(health > object.GetStatMaxHealth() ? object.GetStatMaxHealth() : health);
}
bool SetMesh(IBaseObject& object, const std::string& name) { return object.SetMesh(name); }
// Vectors go to scripts as copies: a script may keep one after the object is gone.
math::Vector3 GetPosition(const IBaseObject& object) { return object.GetPosition(); }
math::Vector3 GetTargetPos(const BaseUnit& unit) { return unit.GetTargetPos(); }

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
            .def("GetObjectSize", &IBaseObject::GetObjectSize),
        class_<BaseUnit, IBaseObject>("BaseUnit")
            .def(constructor<>())
            .def("GetStatEngageRange", &BaseUnit::GetStatEngageRange)
            .def("SetStatEngageRange", &BaseUnit::SetStatEngageRange)
            .def("GetStatMaxHealth", &GetStatMaxHealth)
            .def("SetStatMaxHealth", &SetStatMaxHealth)
            .def("GetCurrentHealth", &IBaseObject::GetCurrentHealth)
            .def("SetCurrentHealth", &SetCurrentHealth)
            .def("GetObjectType", &IBaseObject::GetObjectType)
            .def("GetObjectClass", &IBaseObject::GetObjectClass)
            .def("SetObjectType", &IBaseObject::SetObjectType)
            .def("SetObjectClass", &IBaseObject::SetObjectClass)
            .def("GetCurrentDt", &IBaseObject::GetCurrentDt)
            .def("GetTargetPos", &GetTargetPos)
            .def("SetTargetPos", &BaseUnit::SetTargetPos)
            .def("GetTargetPos2D", &BaseUnit::GetTargetPos2D)
            .def("GetTargetPosX", &BaseUnit::GetTargetPosX)
            .def("GetTargetPosZ", &BaseUnit::GetTargetPosZ)
            .def("SetMesh", &SetMesh),
        class_<EnergyUnit, BaseUnit>("EnergyUnit")
            .def(constructor<>())
            .def("GetEnergyRange", &EnergyUnit::GetEnergyRange)
            .def("SetEnergyRange", &EnergyUnit::SetEnergyRange)
    ];
}
