// Script class "BaseUnit": statistics, speed and turning, the attack and the fields orders and
// the state tables read and write.
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/GameBindings.h"

#include "core/Bindings/ScriptVector3.h"

#include <luabind/luabind.hpp>

namespace {

// These free functions become script methods because luabind passes the object as the first
// argument: unit:GetStatMaxHealth() arrives here with that unit and no further arguments.
int GetStatMaxHealth(const BaseUnit& unit) { return unit.GetStatMaxHealth(); }
// The number is passed on as the script gave it; no range is applied at this layer.
void SetStatMaxHealth(BaseUnit& unit, int health) { unit.SetStatMaxHealth(health); }
// Returns the unit's own bool to the script, so an initialiser can test the outcome; a false
// raises no script error here.
bool SetMesh(BaseUnit& unit, const std::string& name) { return unit.SetMesh(name); }
// The target is named by id, so the script needs no reference to the target object. The wrapper
// returns nothing, so a script can't read an outcome from the call.
void AttackObject(BaseUnit& unit, int targetId) { unit.AttackObject(targetId); }
// The wrapper's parameter list is what scripts must match: the unit and one number. luabind raises
// a script error when a call fits no registered signature, so adding a parameter here breaks the
// existing script calls.
void MatchSpeed(BaseUnit& unit, float speed) { unit.MatchSpeed(speed); }
// Vectors go to scripts as copies: a script may keep one after the unit is gone.
tessel::ScriptVector3 GetTargetPos(const BaseUnit& unit) { return tessel::ScriptVector3(unit.GetTargetPos()); }
// Each call builds a new vector. Changing it in a script doesn't move the unit, and it doesn't
// follow the unit either, so a state that runs over several frames has to ask again for the
// current position.
tessel::ScriptVector3 GetPosition(const BaseUnit& unit) { return tessel::ScriptVector3(unit.GetPosition()); }
// Copied in the same way as GetPosition; the flattening is left to the unit's own GetPosition2D,
// and only the type is changed here.
tessel::ScriptVector3 GetPosition2D(const BaseUnit& unit) { return tessel::ScriptVector3(unit.GetPosition2D()); }
// The counterpart of GetTargetPos: a script that wants to change the target has to pass a vector
// back through this call, since editing the copy it was given has no effect on the unit.
void SetTargetPos(BaseUnit& unit, const math::Vector3& position) { unit.SetTargetPos(position); }

}  // namespace

// Order matters across the binding functions. IBaseObject must be registered on the state before
// this runs, and this must run before RegisterUnitClassBindings, whose MeleeUnit, RangedUnit,
// FlyingUnit and EnergyUnit name BaseUnit as their base and inherit its script methods.
void RegisterUnitBindings(lua_State* state)
{
    using namespace luabind;
    // The strings are the contract with the scripts: renaming one still compiles and fails only
    // when a script calls the old name, so spellings such as "Deccelerate" and
    // "SetStatDecceleration" must stay as they are. Entries bind a member of BaseUnit, a member of
    // IBaseObject or a wrapper from above; unit:SetStatAttackRange(5) goes straight to the member,
    // while unit:SetStatMaxHealth(100) passes through the wrapper. A new method needs its own
    // entry to be reachable from Lua. ChangeState is not among them, as the four unit classes add
    // it themselves.
    module(state)[
        class_<BaseUnit, IBaseObject>("BaseUnit")
            .def(constructor<>())
            .def("GetStatAttackDamage", &BaseUnit::GetStatAttackDamage)
            .def("SetStatAttackDamage", &BaseUnit::SetStatAttackDamage)
            .def("GetStatFlyingDamageModifier", &BaseUnit::GetStatFlyingDamageModifier)
            .def("SetStatFlyingDamageModifier", &BaseUnit::SetStatFlyingDamageModifier)
            .def("GetStatMeleeDamageModifier", &BaseUnit::GetStatMeleeDamageModifier)
            .def("SetStatMeleeDamageModifier", &BaseUnit::SetStatMeleeDamageModifier)
            .def("GetStatRangedDamageModifier", &BaseUnit::GetStatRangedDamageModifier)
            .def("SetStatRangedDamageModifier", &BaseUnit::SetStatRangedDamageModifier)
            .def("GetStatAttackRange", &BaseUnit::GetStatAttackRange)
            .def("SetStatAttackRange", &BaseUnit::SetStatAttackRange)
            .def("GetStatRateOfAttack", &BaseUnit::GetStatRateOfAttack)
            .def("SetStatRateOfAttack", &BaseUnit::SetStatRateOfAttack)
            .def("GetStatEngageRange", &BaseUnit::GetStatEngageRange)
            .def("SetStatEngageRange", &BaseUnit::SetStatEngageRange)
            .def("GetStatDefenseRange", &BaseUnit::GetStatDefenseRange)
            .def("SetStatDefenseRange", &BaseUnit::SetStatDefenseRange)
            .def("GetStatDecisionBuffer", &BaseUnit::GetStatDecisionBuffer)
            .def("SetStatDecisionBuffer", &BaseUnit::SetStatDecisionBuffer)
            .def("GetStatCloseEnoughBuffer", &BaseUnit::GetStatCloseEnoughBuffer)
            .def("SetStatCloseEnoughBuffer", &BaseUnit::SetStatCloseEnoughBuffer)
            .def("GetStatRotationBuffer", &BaseUnit::GetStatRotationBuffer)
            .def("SetStatRotationBuffer", &BaseUnit::SetStatRotationBuffer)
            .def("SetStatFollowDistance", &BaseUnit::SetStatFollowDistance)
            .def("GetStatMaxSpeed", &BaseUnit::GetStatMaxSpeed)
            .def("SetStatMaxSpeed", &BaseUnit::SetStatMaxSpeed)
            .def("GetStatRotationSpeed", &BaseUnit::GetStatRotationSpeed)
            .def("SetStatRotationSpeed", &BaseUnit::SetStatRotationSpeed)
            .def("GetStatAcceleration", &BaseUnit::GetStatAcceleration)
            .def("SetStatAcceleration", &BaseUnit::SetStatAcceleration)
            .def("GetStatDecceleration", &BaseUnit::GetStatDecceleration)
            .def("SetStatDecceleration", &BaseUnit::SetStatDecceleration)
            .def("GetStatSlowDownBuffer", &BaseUnit::GetStatSlowDownBuffer)
            .def("SetStatSlowDownBuffer", &BaseUnit::SetStatSlowDownBuffer)
            .def("GetStatMaxHealth", &GetStatMaxHealth)
            .def("SetStatMaxHealth", &SetStatMaxHealth)
            .def("Accelerate", &BaseUnit::Accelerate)
            .def("Deccelerate", &BaseUnit::Deccelerate)
            .def("MatchSpeed", &MatchSpeed)
            .def("RotateTowardsPos", &BaseUnit::RotateTowardsPos)
            .def("RotateTowardsDir", &BaseUnit::RotateTowardsDir)
            .def("CheckAttackTimer", &BaseUnit::CheckAttackTimer)
            .def("StartAttackTimer", &BaseUnit::StartAttackTimer)
            .def("AttackObject", &AttackObject)
            .def("GetObjectID", &IBaseObject::GetObjectID)
            .def("GetObjectType", &IBaseObject::GetObjectType)
            .def("GetObjectClass", &IBaseObject::GetObjectClass)
            .def("GetDefendID", &IBaseObject::GetDefendID)
            .def("GetFormationType", &IBaseObject::GetFormationType)
            .def("GetTargetID", &IBaseObject::GetTargetID)
            .def("GetDroppedPowerCells", &IBaseObject::GetDroppedPowerCells)
            .def("GetCurrentSpeed", &IBaseObject::GetCurrentSpeed)
            .def("GetCurrentHealth", &IBaseObject::GetCurrentHealth)
            .def("GetCurrentOrder", &BaseUnit::GetCurrentOrder)
            .def("GetCurrentDt", &IBaseObject::GetCurrentDt)
            .def("GetTargetPos", &GetTargetPos)
            .def("GetTargetPos2D", &IBaseObject::GetTargetPos2D)
            .def("GetTargetPosX", &IBaseObject::GetTargetPosX)
            .def("GetTargetPosY", &BaseUnit::GetTargetPosY)
            .def("GetTargetPosZ", &IBaseObject::GetTargetPosZ)
            .def("GetPosition", &GetPosition)
            .def("GetPosition2D", &GetPosition2D)
            .def("GetPositionX", &IBaseObject::GetPositionX)
            .def("GetPositionY", &IBaseObject::GetPositionY)
            .def("GetPositionZ", &IBaseObject::GetPositionZ)
            .def("GetAtVector", &IBaseObject::GetAtVector)
            .def("GetRightVector", &BaseUnit::GetRightVector)
            .def("SetMesh", &SetMesh)
            .def("SetCurrentSpeed", &IBaseObject::SetCurrentSpeed)
            .def("SetCurrentHealth", &BaseUnit::SetCurrentHealth)
            .def("SetCurrentOrder", &BaseUnit::SetCurrentOrder)
            .def("SetTargetID", &IBaseObject::SetTargetID)
            .def("SetObjectType", &IBaseObject::SetObjectType)
            .def("SetObjectClass", &IBaseObject::SetObjectClass)
            .def("SetDefendID", &IBaseObject::SetDefendID)
            .def("SetFormationType", &IBaseObject::SetFormationType)
            .def("SetDroppedPowerCells", &IBaseObject::SetDroppedPowerCells)
            .def("SetTargetPos", &SetTargetPos)
            .def("SetTargetPosf", &BaseUnit::SetTargetPosf)
    ];
}
