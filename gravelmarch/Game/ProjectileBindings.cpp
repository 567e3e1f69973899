// Script classes of the projectiles: "Projectile" with the setters its initialisers call, and the eight
// projectile classes under their own names, so an initialiser receives its projectile with every method of its
// class chain. Projectiles reach scripts by handle (ScriptHandle): one a script keeps after the projectile is
// gone answers no method.
#include "gravelmarch/Game/GameBindings.h"
#include "gravelmarch/Game/ProjectileRobotGunner.h"
#include "gravelmarch/Game/ProjectileRobotNautilus.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"
#include "gravelmarch/Game/ProjectileSpellMissile.h"
#include "gravelmarch/Game/ProjectileSpellSwarm.h"
#include "gravelmarch/Game/ProjectileZombieFlinger.h"
#include "gravelmarch/Game/ProjectileZombieImp.h"

#include <luabind/luabind.hpp>

namespace {

// The turn rate lives in a class scripts do not see, so each homing class reaches it through its own type.
template <class Homing>
void SetTurnToRate(Homing& projectile, float radiansPerSecond)
{
    projectile.SetTurnToRate(radiansPerSecond);
}

}  // namespace

void RegisterProjectileBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<Projectile>("Projectile")
            .def(constructor<>())
            .def("SetDamage", &Projectile::SetDamage)
            .def("SetRange", &Projectile::SetRange)
            .def("SetSpeed", &Projectile::SetSpeed)
            .def("GetPosition", &Projectile::GetPosition)
            .def("GetVelocity", &Projectile::GetVelocity),
        class_<ProjectileSpellMeteor, Projectile>("ProjectileSpellMeteor")
            .def(constructor<>())
            .def("SetBlastRadius", &ProjectileSpellMeteor::SetBlastRadius),
        class_<ProjectileSpellEMP, Projectile>("ProjectileSpellEMP")
            .def(constructor<>())
            .def("SetBlastRadius", &ProjectileSpellEMP::SetBlastRadius),
        class_<ProjectileSpellMissile, Projectile>("ProjectileSpellMissile")
            .def(constructor<>())
            .def("SetTurnToRate", &SetTurnToRate<ProjectileSpellMissile>),
        class_<ProjectileSpellSwarm, Projectile>("ProjectileSpellSwarm")
            .def(constructor<>())
            .def("SetTurnToRate", &SetTurnToRate<ProjectileSpellSwarm>),
        class_<ProjectileRobotNautilus, Projectile>("ProjectileRobotNautilus").def(constructor<>()),
        class_<ProjectileRobotGunner, Projectile>("ProjectileRobotGunner").def(constructor<>()),
        class_<ProjectileZombieImp, Projectile>("ProjectileZombieImp").def(constructor<>()),
        class_<ProjectileZombieFlinger, Projectile>("ProjectileZombieFlinger").def(constructor<>())
    ];
}
