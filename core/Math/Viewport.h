#pragma once

#include "Matrix4.h"
#include "Vector3.h"

// The rectangle of the render target that clip space maps to, in pixels (y grows downward), with the
// depth range 0..1 of the near and far planes mapped to minZ..maxZ.
namespace math {

class Viewport {
public:
    unsigned x = 0;
    unsigned y = 0;
    unsigned width = 0;
    unsigned height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;

    Viewport() = default;
    Viewport(unsigned x_, unsigned y_, unsigned width_, unsigned height_, float minZ_ = 0.0f, float maxZ_ = 1.0f)
        : x(x_), y(y_), width(width_), height(height_), minZ(minZ_), maxZ(maxZ_)
    {
    }
};

// The screen point (pixel x, pixel y, depth) of a world point seen through world x view x projection.
Vector3 Vector3Project(const Vector3& point, const Viewport& viewport, const Matrix4& projection, const Matrix4& view,
                       const Matrix4& world);
// The world point under a screen point (pixel x, pixel y, depth): the inverse of Vector3Project.
Vector3 Vector3Unproject(const Vector3& screenPoint, const Viewport& viewport, const Matrix4& projection,
                         const Matrix4& view, const Matrix4& world);

} // namespace math
