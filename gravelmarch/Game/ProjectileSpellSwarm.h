#pragma once
// The swarm spell's corrosive cloud (kind 11): it buzzes as it flies, steers toward its target and hisses on
// whatever it hits. Damage, range, speed and turn rate come from the script initialiser
// "InitProjectileSpellSwarm", which sees the start, owner and target already stored.
#include "gravelmarch/Game/ProjectileHoming.h"

class ProjectileSpellSwarm : public ProjectileHoming {
public:
    static constexpr int kKind = 11;

    ProjectileSpellSwarm() = default;
    ProjectileSpellSwarm(math::Vector3 start, math::Vector3 direction, int ownerId, int targetId);

private:
    void PlayHitSounds() override;
};
