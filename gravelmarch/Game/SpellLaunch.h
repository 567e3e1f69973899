#pragma once
// What the missile and the swarm share: when the cast is done the caster launches a homing projectile at the
// target, from its spell launch point along its facing. The projectile belongs to the world's projectile list
// from the start and decides on the authority what its hit does.
#include "gravelmarch/Game/Spell.h"

class SpellLaunch : public Spell {
public:
    void Apply() override;

protected:
    SpellLaunch(float castTime, int projectileKind);

private:
    int m_projectileKind;
};
