#pragma once
// The robot faction's hero: a HeroUnit of type ROBOT_QUADE whose statistics, level table and
// spells come from the script initialiser "InitRobotQuade".
#include "gravelmarch/Game/HeroUnit.h"

class RobotQuade : public HeroUnit {
public:
    RobotQuade();

    void Init() override;
};
