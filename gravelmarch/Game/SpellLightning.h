#pragma once
// Lightning: after a 6 s cast a bolt strikes the target from 75 units above, with thunder; the target takes 200
// damage (posted on the authority).
#include "gravelmarch/Game/Spell.h"

class SpellLightning : public Spell {
public:
    static constexpr float kCastTime = 6.0f;
    static constexpr int kDamage = 200;
    static constexpr float kBoltHeight = 75.0f;
    // What the beam effect makes of the bolt: its segments, jitter and width.
    static constexpr int kBeamSegments = 20;
    static constexpr float kBeamJitter = 1.5f;
    static constexpr float kBeamWidth = 1.25f;

    SpellLightning();

    void Apply() override;
};
