#pragma once
// Slow (from the EMP): a tenth of the unit's speed and acceleration for 10 s.
#include "gravelmarch/Game/SpeedStatus.h"

class StatusSlow : public SpeedStatus {
public:
    static constexpr float kDuration = 10.0f;
    static constexpr float kFactor = 0.1f;

    explicit StatusSlow(int objectId);
};
