#pragma once
// Haste: at once, the target runs faster for a while (the haste status).
#include "gravelmarch/Game/Spell.h"

class SpellHaste : public Spell {
public:
    SpellHaste();

    void Apply() override;
};
