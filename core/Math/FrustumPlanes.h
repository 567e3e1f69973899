#pragma once

#include "BoundingBox.h"
#include "Capsule.h"
#include "Matrix4.h"
#include "Plane.h"
#include "Sphere.h"

// Culling against the clip planes of a view x projection matrix.
namespace math {

enum FrustumPlane { FRUSTUM_NEAR = 0, FRUSTUM_LEFT, FRUSTUM_RIGHT, FRUSTUM_FAR, FRUSTUM_TOP, FRUSTUM_BOTTOM };

// The six planes, in the order of FrustumPlane, with normals pointing into the view volume.
void ExtractFrustumPlanes(const Matrix4& m, Plane planes[6]);
// True when every corner of the box lies strictly outside (behind) the plane; touching counts as inside.
bool BoxOutsidePlane(const BoundingBox& box, const Plane& plane);
bool SphereOutsidePlane(const Sphere& sphere, const Plane& plane);
// True when both end spheres of the capsule lie wholly outside the plane.
bool CapsuleOutsidePlane(const Capsule& capsule, const Plane& plane);

} // namespace math
