#pragma once
// The zombie faction's ranged unit: a RangedUnit of type ZOMBIE_FLINGER whose statistics and mesh come from the script
// initialiser "InitZombieFlinger".
#include "gravelmarch/Game/RangedUnit.h"

class ZombieFlinger : public RangedUnit {
public:
    ZombieFlinger();

    void Init() override;
    // Projectiles are not launched yet: only the attack animation plays.
    void AttackObject(int targetId) override;
};
