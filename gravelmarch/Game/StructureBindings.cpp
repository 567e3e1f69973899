// Script classes of the structures: "MainBase" and "EnergyNode".
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/MainBase.h"

#include <luabind/luabind.hpp>

namespace {

// luabind passes the script object as the first argument, so a free function works as a method:
// base:SetStatMaxHealth(100) arrives here as the object and 100. The template gives each structure
// class its own typed copy.
template <class T>
void SetStatMaxHealth(T& object, int health) { object.SetStatMaxHealth(health); }
template <class T>
int GetStatMaxHealth(const T& object) { return object.GetStatMaxHealth(); }
// The result goes back to the script as a boolean.
template <class T>
bool SetMesh(T& object, const std::string& name) { return object.SetMesh(name); }

}  // namespace

void RegisterStructureBindings(lua_State* state)
{
    using namespace luabind;
    // IBaseObject must already be registered on this state, because luabind links a class to its
    // base during registration.
    module(state)[
        class_<MainBase, IBaseObject>("MainBase")
            .def(constructor<>())
            .def("GetStatMaxHealth", &GetStatMaxHealth<MainBase>)
            .def("SetStatMaxHealth", &SetStatMaxHealth<MainBase>)
            .def("SetMesh", &SetMesh<MainBase>),
        class_<EnergyNode, IBaseObject>("EnergyNode")
            .def(constructor<>())
            .def("GetStatMaxHealth", &GetStatMaxHealth<EnergyNode>)
            .def("SetStatMaxHealth", &SetStatMaxHealth<EnergyNode>)
            .def("SetMesh", &SetMesh<EnergyNode>)
            .def("SetFreeEnergyPerSecond", &EnergyNode::SetFreeEnergyPerSecond)
            .def("SetControlledEnergyPerSecond", &EnergyNode::SetControlledEnergyPerSecond)
            .def("SetEnergyRange", &EnergyNode::SetEnergyRange)
            .def("SetDirectEnergyRange", &EnergyNode::SetDirectEnergyRange)
    ];
}
