#pragma once
// The zombie faction's flyer: a FlyingUnit of type ZOMBIE_IMP whose statistics and mesh come from the script
// initialiser "InitZombieImp".
#include "gravelmarch/Game/FlyingUnit.h"

class ZombieImp : public FlyingUnit {
public:
    ZombieImp();

    void Init() override;
    // Launches its shot (ProjectileZombieImp) at the target and plays the attack animation.
    void AttackObject(int targetId) override;
};
