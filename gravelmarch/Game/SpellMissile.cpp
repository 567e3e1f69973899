/*
 * Supplies only cast time and projectile kind; SpellLaunch does the launching.
 */
#include "gravelmarch/Game/SpellMissile.h"

SpellMissile::SpellMissile() : SpellLaunch(kCastTime, ProjectileSpellMissile::kKind) {}
