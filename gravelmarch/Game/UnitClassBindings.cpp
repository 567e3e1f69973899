// Script classes of the four unit classes and the eight unit types, each under its own name so
// an initialiser or a state table receives the object with every method of its class chain.
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/FlyingUnit.h"
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/MeleeUnit.h"
#include "gravelmarch/Game/RangedUnit.h"
#include "gravelmarch/Game/RobotCrawler.h"
#include "gravelmarch/Game/RobotGunner.h"
#include "gravelmarch/Game/RobotNautilus.h"
#include "gravelmarch/Game/RobotScrapper.h"
#include "gravelmarch/Game/ZombieBrawler.h"
#include "gravelmarch/Game/ZombieFlinger.h"
#include "gravelmarch/Game/ZombieImp.h"
#include "gravelmarch/Game/ZombieMaggot.h"

#include <luabind/luabind.hpp>

namespace {

// Reached through the object base, so the one function serves every unit class.
void ChangeState(IBaseObject& unit, int state) { unit.ChangeState(state); }

}  // namespace

void RegisterUnitClassBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<MeleeUnit, BaseUnit>("MeleeUnit")
            .def(constructor<>())
            .def("ChangeState", &ChangeState),
        class_<RangedUnit, BaseUnit>("RangedUnit")
            .def(constructor<>())
            .def("ChangeState", &ChangeState)
            .def("SetProjectileSpeed", &RangedUnit::SetProjectileSpeed),
        class_<FlyingUnit, BaseUnit>("FlyingUnit")
            .def(constructor<>())
            .def("ChangeState", &ChangeState),
        class_<EnergyUnit, BaseUnit>("EnergyUnit")
            .def(constructor<>())
            .def("ChangeState", &ChangeState)
            .def("GetEnergyRange", &EnergyUnit::GetEnergyRange)
            .def("SetEnergyRange", &EnergyUnit::SetEnergyRange),
        class_<RobotCrawler, EnergyUnit>("RobotCrawler").def(constructor<>()),
        class_<RobotNautilus, FlyingUnit>("RobotNautilus").def(constructor<>()),
        class_<RobotGunner, RangedUnit>("RobotGunner").def(constructor<>()),
        class_<RobotScrapper, MeleeUnit>("RobotScrapper").def(constructor<>()),
        class_<ZombieMaggot, EnergyUnit>("ZombieMaggot").def(constructor<>()),
        class_<ZombieImp, FlyingUnit>("ZombieImp").def(constructor<>()),
        class_<ZombieFlinger, RangedUnit>("ZombieFlinger").def(constructor<>()),
        class_<ZombieBrawler, MeleeUnit>("ZombieBrawler").def(constructor<>())
    ];
}
