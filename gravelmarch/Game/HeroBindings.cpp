// Script classes of the heroes: "HeroUnit" and its two types "ZombieKai" and "RobotQuade".
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/RobotQuade.h"
#include "gravelmarch/Game/ZombieKai.h"

#include <luabind/luabind.hpp>

namespace {

// Orders reach the hero's own state tables.
void ChangeState(HeroUnit& hero, int state) { hero.ChangeState(state); }

}  // namespace

void RegisterHeroBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<HeroUnit, BaseUnit>("HeroUnit")
            .def(constructor<>())
            .def("ChangeState", &ChangeState)
            .def("AddKnownSpell", &HeroUnit::AddKnownSpell)
            .def("SetStatMaxEnergy", &HeroUnit::SetStatMaxEnergy)
            .def("SetNumPowerCells", &HeroUnit::SetNumPowerCells)
            .def("SetPickUpRange", &HeroUnit::SetPickUpRange)
            .def("SetLevelRequirement", &HeroUnit::SetLevelRequirement),
        class_<ZombieKai, HeroUnit>("ZombieKai")
            .def(constructor<>()),
        class_<RobotQuade, HeroUnit>("RobotQuade")
            .def(constructor<>())
    ];
}
