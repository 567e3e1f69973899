#pragma once
// The robot faction's flyer: a FlyingUnit of type ROBOT_NAUTILUS whose statistics and mesh come from the script
// initialiser "InitRobotNautilus".
#include "gravelmarch/Game/FlyingUnit.h"

class RobotNautilus : public FlyingUnit {
public:
    RobotNautilus();

    void Init() override;
    // Launches its shot (ProjectileRobotNautilus) at the target and plays the attack animation.
    void AttackObject(int targetId) override;
};
