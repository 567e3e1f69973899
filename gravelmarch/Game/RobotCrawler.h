#pragma once
// The robot faction's energy carrier: a EnergyUnit of type ROBOT_CRAWLER whose statistics and mesh come from the script
// initialiser "InitRobotCrawler".
#include "gravelmarch/Game/EnergyUnit.h"

class RobotCrawler : public EnergyUnit {
public:
    RobotCrawler();

    void Init() override;
};
