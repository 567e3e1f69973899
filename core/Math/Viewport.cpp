/*
 * Maps points from world space to viewport pixels and back. Both directions build the same
 * combined matrix, so a point projected and then unprojected with the same arguments returns to
 * its start, up to rounding.
 */
#include "Viewport.h"

namespace math {

namespace {
Matrix4 WorldViewProjection(const Matrix4& projection, const Matrix4& view, const Matrix4& world)
{
    // Row vectors meet the leftmost matrix first, so world must lead and projection come last.
    return Matrix4Multiply(Matrix4Multiply(world, view), projection);
}
} // namespace

Vector3 Vector3Project(const Vector3& point, const Viewport& viewport, const Matrix4& projection, const Matrix4& view,
                       const Matrix4& world)
{
    const Vector3 clip = Vector3TransformCoord(point, WorldViewProjection(projection, view, world));
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    // With an 800 x 600 viewport at the origin, clip (0.5, 0.5) gives x = 1.5 * 800 / 2 = 600 and
    // y = 0.5 * 600 / 2 = 150.
    return Vector3(static_cast<float>(viewport.x) + (1.0f + clip.x) * width / 2.0f,
                   static_cast<float>(viewport.y) + (1.0f - clip.y) * height / 2.0f,
                   viewport.minZ + clip.z * (viewport.maxZ - viewport.minZ));
}

Vector3 Vector3Unproject(const Vector3& screenPoint, const Viewport& viewport, const Matrix4& projection,
                         const Matrix4& view, const Matrix4& world)
{
    Matrix4 inverse;
    Matrix4Inverse(WorldViewProjection(projection, view, world), inverse);
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    // Pixel (600, 150) in that viewport returns to (0.5, 0.5). Width, height and maxZ - minZ are
    // divisors here, so none may be zero.
    const Vector3 clip(2.0f * (screenPoint.x - static_cast<float>(viewport.x)) / width - 1.0f,
                       1.0f - 2.0f * (screenPoint.y - static_cast<float>(viewport.y)) / height,
                       (screenPoint.z - viewport.minZ) / (viewport.maxZ - viewport.minZ));
    return Vector3TransformCoord(clip, inverse);
}

} // namespace math
