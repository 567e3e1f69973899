/*
 * Turns values of the engine generator into a point relative to the emitter. The type picks the
 * shape: the two box types read the corner vectors, the round ones the radius. The generator is
 * shared, so the number and order of the draws in each branch decide what later callers get.
 */
#include "core/Renderer/EmissionShape.h"

#include "core/Math/Random.h"
#include "core/Renderer/ParticleRandom.h"

#include <cmath>

namespace tessel {
namespace {

// 2 pi / 32767: a generator value as an angle.
constexpr float kRandToAngle = 0.00019175345f;

}  // namespace

math::Vector3 EmissionShape::RandomOffset() const
{
    switch (m_type) {
    case kCircle:
        return OnCircle(m_radius);
    case kDisc:
        // An evenly drawn radius puts as many points inside half the radius as outside it, though
        // that inner disc has a quarter of the area, so points gather at the centre.
        return OnCircle(RandFloat(0.0f, m_radius));  // the radius is drawn before the angle
    case kBoxEdges:
        return OnBoxEdge();
    case kBox:
        return RandomVector(m_min, m_max);
    case kSphereSurface:
        return RandomDirection() * m_radius;
    case kSphereVolume: {
        const math::Vector3 direction = RandomDirection();
        return direction * RandFloat(0.0f, m_radius);
    }
    default:
        return math::Vector3();
    }
}

math::Vector3 EmissionShape::OnCircle(float radius)
{
    const float angle = static_cast<float>(math::Rand()) * kRandToAngle;
    return math::Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
}

math::Vector3 EmissionShape::OnBoxEdge() const
{
    // Half the points lie on the four upright edges, the rest on the eight level ones.
    if ((math::Rand() & 1) != 0) {
        const float x = MinOrMax(m_min.x, m_max.x);
        const float z = MinOrMax(m_min.z, m_max.z);
        return math::Vector3(x, RandFloat(m_min.y, m_max.y), z);
    }
    // The level edges split again by a coin: four run along z, four along x.
    if (RandBool()) {
        const float x = MinOrMax(m_min.x, m_max.x);
        const float y = MinOrMax(m_min.y, m_max.y);
        return math::Vector3(x, y, RandFloat(m_min.z, m_max.z));
    }
    const float x = RandFloat(m_min.x, m_max.x);
    const float y = MinOrMax(m_min.y, m_max.y);
    return math::Vector3(x, y, MinOrMax(m_min.z, m_max.z));
}

math::Vector3 EmissionShape::RandomDirection()
{
    // Maps 0 to -500 and 32767 to 500. Zero would take 16383.5, which no whole value gives, so the
    // vector has a length to normalise.
    auto component = [] { return static_cast<float>(math::Rand()) * 1000.0f / 32767.0f - 500.0f; };
    // Named locals fix the order of the draws; as call arguments they could be evaluated in any
    // order.
    const float x = component();
    const float y = component();
    const float z = component();
    return math::Vector3Normalize(math::Vector3(x, y, z));
}

float EmissionShape::MinOrMax(float min, float max)
{
    return RandBool() ? max : min;
}

}  // namespace tessel
