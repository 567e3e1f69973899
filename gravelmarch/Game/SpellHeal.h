#pragma once
// Heal: at once, the target gains 300 health up to its maximum, and green crosses rise around it for a while.
#include "gravelmarch/Game/Spell.h"

class SpellHeal : public Spell {
public:
    static constexpr int kHealAmount = 300;
    static constexpr int kEffectSystem = 18;
    static constexpr int kEffectEmitterType = 2;
    static constexpr float kEffectSpawnRadius = 0.5f;

    SpellHeal();

    void Apply() override;
};
