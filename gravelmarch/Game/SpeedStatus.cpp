/*
 * Scales the unit's speed values by the factor at the start and puts the saved ones back at the
 * end, finding the unit anew each time.
 */
#include "gravelmarch/Game/SpeedStatus.h"

#include "gravelmarch/Game/BaseUnit.h"

SpeedStatus::SpeedStatus(int type, int objectId, float duration, float factor)
    : Status(type, objectId, duration), m_factor(factor)
{
}

void SpeedStatus::Start()
{
    Status::Start();
    BaseUnit* unit = FindUnit();
    if (unit == nullptr)
        return;
    // Read before the scaled values are written, or Remove would give back the scaled ones.
    m_savedMaxSpeed = unit->GetStatMaxSpeed();
    m_savedAcceleration = unit->GetStatAcceleration();
    unit->SetStatMaxSpeed(m_factor * m_savedMaxSpeed);
    unit->SetStatAcceleration(m_factor * m_savedAcceleration);
}

void SpeedStatus::Remove()
{
    BaseUnit* unit = FindUnit();
    if (unit == nullptr)
        return;
    unit->SetStatMaxSpeed(m_savedMaxSpeed);
    unit->SetStatAcceleration(m_savedAcceleration);
}
