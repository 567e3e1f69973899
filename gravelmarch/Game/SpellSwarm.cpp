/*
 * Hands the swarm's cast time and projectile kind to SpellLaunch.
 */
#include "gravelmarch/Game/SpellSwarm.h"

SpellSwarm::SpellSwarm() : SpellLaunch(kCastTime, ProjectileSpellSwarm::kKind) {}
