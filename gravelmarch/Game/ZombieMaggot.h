#pragma once
// The zombie faction's energy carrier: a EnergyUnit of type ZOMBIE_MAGGOT whose statistics and mesh come from the script
// initialiser "InitZombieMaggot".
#include "gravelmarch/Game/EnergyUnit.h"

class ZombieMaggot : public EnergyUnit {
public:
    ZombieMaggot();

    void Init() override;
};
