#pragma once
// Capture: after a 10 s cast the target belongs to the caster's player (it stays as it was when the caster has
// left the world meanwhile).
#include "gravelmarch/Game/SpellOwnerChange.h"

class SpellCapture : public SpellOwnerChange {
public:
    static constexpr float kCastTime = 10.0f;
    static constexpr int kGlowSystem = 21;

    SpellCapture();

protected:
    bool NewOwner(int& player) const override;
};
