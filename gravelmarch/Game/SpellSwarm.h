#pragma once
// Swarm: after a 2 s cast a homing swarm (projectile kind 11) flies at the target.
#include "gravelmarch/Game/ProjectileSpellSwarm.h"
#include "gravelmarch/Game/SpellLaunch.h"

class SpellSwarm : public SpellLaunch {
public:
    static constexpr float kCastTime = 2.0f;

    SpellSwarm();
};
