#pragma once
// How a ranged or flying unit attacks, on clients and the authority alike: it launches a projectile of its kind
// from its launch point toward the aim point of the target. The projectile decides the damage when it hits.
// A target that is gone gives the world's origin as its aim point, so the shot flies there.
class Projectile;

Projectile* LaunchUnitProjectile(int kind, int shooterId, int targetId);
