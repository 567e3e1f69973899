#pragma once
// The zombie faction's melee unit: a MeleeUnit of type ZOMBIE_BRAWLER whose statistics and mesh come from the script
// initialiser "InitZombieBrawler".
#include "gravelmarch/Game/MeleeUnit.h"

class ZombieBrawler : public MeleeUnit {
public:
    ZombieBrawler();

    void Init() override;
};
