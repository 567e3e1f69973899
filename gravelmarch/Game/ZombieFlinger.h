#pragma once
// The zombie faction's ranged unit: a RangedUnit of type ZOMBIE_FLINGER whose statistics and mesh come from the script
// initialiser "InitZombieFlinger".
#include "gravelmarch/Game/RangedUnit.h"

class ZombieFlinger : public RangedUnit {
public:
    ZombieFlinger();

    void Init() override;
    // Launches its shot (ProjectileZombieFlinger) at the target and plays the attack animation.
    void AttackObject(int targetId) override;
};
