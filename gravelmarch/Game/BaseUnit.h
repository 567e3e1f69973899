#pragma once
// The base of every unit: what the registry's rules read of a unit so far (alive flag, engage
// range, target position). Statistics, movement, turning, attacks and the state machine come
// with the units.
#include "gravelmarch/Game/IBaseObject.h"

class BaseUnit : public IBaseObject {
public:
    BaseUnit() = default;

    bool IsAlive() const override { return m_alive; }
    void SetAlive(bool alive) override { m_alive = alive; }

    float GetStatEngageRange() const { return m_engageRange; }
    void SetStatEngageRange(float range) { m_engageRange = range; }

    void SetTargetPos(math::Vector3 position) override { m_targetPos = position; }
    void SetTargetPosX(float x) override { m_targetPos.x = x; }
    void SetTargetPosZ(float z) override { m_targetPos.z = z; }
    math::Vector3 GetTargetPos2D() const override { return math::Vector3(m_targetPos.x, 0.0f, m_targetPos.z); }
    float GetTargetPosX() const override { return m_targetPos.x; }
    float GetTargetPosZ() const override { return m_targetPos.z; }
    const math::Vector3& GetTargetPos() const { return m_targetPos; }

    // True for the classes built on BaseUnit (hero, melee, ranged, flying and energy units).
    static bool IsUnitClass(int objectClass);

protected:
    bool m_alive = true;
    float m_engageRange = 0.0f;
    math::Vector3 m_targetPos;
};
