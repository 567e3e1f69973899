/*
 * Combines the stored projection with the view matrix of the Transform base, both to cull boxes
 * and to turn screen points into rays.
 */
#include "Camera.h"

#include "FrustumPlanes.h"

#include <initializer_list>

namespace math {

void Camera::SetPerspective(float fovY, float aspect, float nearZ, float farZ)
{
    Matrix4PerspectiveRH(projection_, fovY, aspect, nearZ, farZ);
}

bool Camera::IsVisible(const BoundingBox& box)
{
    Plane planes[6];
    // View times projection takes world points to clip space, so the planes come out in world
    // space, like the box.
    ExtractFrustumPlanes(Matrix4Multiply(GetViewMatrix(), projection_), planes);
    for (int i : {FRUSTUM_NEAR, FRUSTUM_LEFT, FRUSTUM_RIGHT, FRUSTUM_FAR})
        if (BoxOutsidePlane(box, planes[i]))
            return false;
    return true;
}

Ray Camera::GetPickRay(const Viewport& viewport, const Vector3& screenPoint)
{
    const Vector3 farPoint = Vector3Unproject(screenPoint, viewport, projection_, GetViewMatrix(), Matrix4());
    const Vector3 origin = GetPosition();
    return Ray(origin, Vector3Normalize(farPoint - origin));
}

} // namespace math
