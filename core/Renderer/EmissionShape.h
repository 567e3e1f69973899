#pragma once
// Where in an emitter's shape a new particle starts: the offset from the emitter's position for each emitter
// type (1 circle, 2 disc, 3 box edges, 4 box, 5 sphere surface, 6 sphere volume; any other type none), drawn
// from the engine generator.
#include "core/Math/Vector3.h"

namespace tessel {

class EmissionShape {
public:
    enum Type { kCircle = 1, kDisc = 2, kBoxEdges = 3, kBox = 4, kSphereSurface = 5, kSphereVolume = 6 };

    EmissionShape(int type, const math::Vector3& boxMin, const math::Vector3& boxMax, float radius)
        : m_type(type), m_min(boxMin), m_max(boxMax), m_radius(radius)
    {
    }

    math::Vector3 RandomOffset() const;

private:
    static math::Vector3 OnCircle(float radius);
    math::Vector3 OnBoxEdge() const;
    static math::Vector3 RandomDirection();
    // The box's minimum or maximum of one axis, by a fair coin.
    static float MinOrMax(float min, float max);

    int m_type;
    math::Vector3 m_min;
    math::Vector3 m_max;
    float m_radius;
};

}  // namespace tessel
