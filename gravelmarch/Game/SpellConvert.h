#pragma once
// Convert: after a 5 s cast the target belongs to no player.
#include "gravelmarch/Game/SpellOwnerChange.h"

class SpellConvert : public SpellOwnerChange {
public:
    static constexpr float kCastTime = 5.0f;
    static constexpr int kGlowSystem = 22;

    SpellConvert();

protected:
    bool NewOwner(int& player) const override
    {
        player = -1;
        return true;
    }
};
