#pragma once
// The robot faction's ranged unit: a RangedUnit of type ROBOT_GUNNER whose statistics and mesh come from the script
// initialiser "InitRobotGunner".
#include "gravelmarch/Game/RangedUnit.h"

class RobotGunner : public RangedUnit {
public:
    RobotGunner();

    void Init() override;
};
