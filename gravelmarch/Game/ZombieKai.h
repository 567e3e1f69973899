#pragma once
// The zombie faction's hero: a HeroUnit of type ZOMBIE_KAI whose statistics, level table and
// spells come from the script initialiser "InitZombieKai".
#include "gravelmarch/Game/HeroUnit.h"

class ZombieKai : public HeroUnit {
public:
    ZombieKai();

    void Init() override;
};
