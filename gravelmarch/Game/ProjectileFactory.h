#pragma once
// The projectile class of each kind (the kind is also the particle definition its emitter comes from):
// 9 flinger, 10 imp, 11 swarm, 12 missile, 13 meteor, 14 gunner, 15 nautilus, 16 EMP pulse.
#include "core/Math/Vector3.h"
#include "gravelmarch/Game/Projectile.h"

#include <memory>

// A new projectile of the kind, null for a kind outside 9 to 16. `direction` is the unit direction it leaves
// along, for the EMP pulse the point it is thrown at. The swarm and the missile take both ids, the meteor
// neither, the others the owner's.
std::unique_ptr<Projectile> MakeProjectile(int kind, const math::Vector3& start, const math::Vector3& direction,
                                           int ownerId, int targetId);
