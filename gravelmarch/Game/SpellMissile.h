#pragma once
// Missile: after a 2 s cast a homing missile (projectile kind 12) flies at the target.
#include "gravelmarch/Game/ProjectileSpellMissile.h"
#include "gravelmarch/Game/SpellLaunch.h"

class SpellMissile : public SpellLaunch {
public:
    static constexpr float kCastTime = 2.0f;

    SpellMissile();
};
