#pragma once

#include "BoundingBox.h"
#include "Matrix4.h"
#include "Plane.h"
#include "Ray.h"
#include "Transform.h"
#include "Viewport.h"

// A Transform read as a view, with a perspective projection: tests boxes against the view volume and
// turns screen points into pick rays.
namespace math {

class Camera : public Transform {
public:
    Camera() = default;

    void SetPerspective(float fovY, float aspect, float nearZ, float farZ);
    const Matrix4& GetProjection() const { return projection_; }
    void SetProjection(const Matrix4& projection) { projection_ = projection; }

    // False when the box lies wholly outside the near, left, right or far plane. Top and bottom are not
    // tested, so a box straight above or below the view still counts as visible.
    bool IsVisible(const BoundingBox& box);
    // The ray from the camera position through a screen point (pixel x, pixel y, depth 0 near .. 1 far).
    Ray GetPickRay(const Viewport& viewport, const Vector3& screenPoint);

private:
    Matrix4 projection_;
};

} // namespace math
