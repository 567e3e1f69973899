#pragma once
// The factor by which an attack of a class (melee, ranged, flying) scales its damage against a
// target: the target unit's own modifier for that attacker class, 1 for structures and for any
// other attacker class, 0 when the target is gone.
float GetDamageModifier(int targetId, int attackerClass);

// The damage an attack of that strength and class deals the target: AttackDamage x the modifier,
// truncated toward zero. A script may set any strength or modifier; a product beyond the int range
// is clamped to it, and one that is not a number is refused (false, reported once): either would
// otherwise make the conversion to int undefined.
bool ModifiedDamage(int attackDamage, int targetId, int attackerClass, int& damage);
