#pragma once
// A status that scales a unit's maximum speed and acceleration by a factor while it runs, and
// gives back the values it found at its start when it ends.
#include "gravelmarch/Game/Status.h"

class SpeedStatus : public Status {
public:
    SpeedStatus(int type, int objectId, float duration, float factor);

    void Start() override;
    void Remove() override;

    float GetFactor() const { return m_factor; }

protected:
    float m_savedMaxSpeed = 0.0f;
    float m_savedAcceleration = 0.0f;
    float m_factor;
};
