#pragma once
// The factor by which an attack of a class (melee, ranged, flying) scales its damage against a
// target: the target unit's own modifier for that attacker class, 1 for structures and for any
// other attacker class, 0 when the target is gone.
float GetDamageModifier(int targetId, int attackerClass);
