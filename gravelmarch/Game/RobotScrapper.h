#pragma once
// The robot faction's melee unit: a MeleeUnit of type ROBOT_SCRAPPER whose statistics and mesh come from the script
// initialiser "InitRobotScrapper".
#include "gravelmarch/Game/MeleeUnit.h"

class RobotScrapper : public MeleeUnit {
public:
    RobotScrapper();

    void Init() override;
};
