#pragma once
// The collision bounds of a scene node: no shape or exactly one. Capsules, spheres, triangles and the
// rectangle's centre are kept in the node's own coordinates, planes in world coordinates. The kind
// numbers are the ones the scene passes and the game scripts use: 0 none, 1 capsule, 2 sphere,
// 3 plane, 4 triangle, 5 rectangle.
#include "core/Math/Capsule.h"
#include "core/Math/OrientedRect.h"
#include "core/Math/Plane.h"
#include "core/Math/Sphere.h"
#include "core/Math/Triangle.h"

#include <variant>

namespace tessel {

class NodeBounds {
public:
    enum Kind { kNone = 0, kCapsule = 1, kSphere = 2, kPlane = 3, kTriangle = 4, kRect = 5 };

    int GetKind() const { return static_cast<int>(m_shape.index()); }
    // Replaces whatever shape the bounds held.
    template <class Shape>
    void Set(const Shape& shape)
    {
        m_shape = shape;
    }
    void Clear() { m_shape = std::monostate(); }
    // The shape when the bounds hold one of that type, else null.
    template <class Shape>
    const Shape* Get() const
    {
        return std::get_if<Shape>(&m_shape);
    }

private:
    // The alternatives stand in the order of Kind.
    std::variant<std::monostate, math::Capsule, math::Sphere, math::Plane, math::Triangle, math::OrientedRect>
        m_shape;
};

}  // namespace tessel
