/*
 * Checks view frustum planes, the tests that put a shape outside a plane, box visibility and pick
 * rays, mostly against values worked out by hand. A plane here keeps the points p with dot(normal,
 * p) >= distance, so its normal points into the kept side. Pick rays are checked in two ways:
 * against known directions, and by projecting a point on the ray back to its pixel.
 */
#include "MathTestUtil.h"

#include "core/Math/Camera.h"
#include "core/Math/FrustumPlanes.h"

#include <cmath>

using math::BoundingBox;
using math::Camera;
using math::Matrix4;
using math::Plane;
using math::Vector3;
using mathtest::Near;

namespace {
const float kFov = 1.0471975f; // 60 degrees
// The field of view spans the height, and the width gets it times this ratio. It matches the 800 x
// 600 viewports below, so corner pixels fall on the frustum's edges.
const float kAspect = 4.0f / 3.0f;

// A camera at the origin looking down -z (the frame of a new transform), near 1, far 10000.
Camera AxisCamera()
{
    Camera camera;
    camera.SetPerspective(kFov, kAspect, 1.0f, 10000.0f);
    return camera;
}

struct PlaneCase {
    int index;
    Vector3 normal;
    float distance;
};
} // namespace

TEST(FrustumPlanes, ExtractedFromHandBuiltMatrices)
{
    Plane planes[6];
    math::ExtractFrustumPlanes(Matrix4(), planes);
    // An identity matrix makes clip space itself the view: x and y run from -1 to 1, but z from 0
    // to 1. Hence the near plane is z >= 0 with distance 0, while the far plane z <= 1 is stored
    // as -z >= -1.
    const PlaneCase identityCases[] = {
        {math::FRUSTUM_NEAR, Vector3(0, 0, 1), 0},    {math::FRUSTUM_LEFT, Vector3(1, 0, 0), -1},
        {math::FRUSTUM_RIGHT, Vector3(-1, 0, 0), -1}, {math::FRUSTUM_FAR, Vector3(0, 0, -1), -1},
        {math::FRUSTUM_TOP, Vector3(0, -1, 0), -1},   {math::FRUSTUM_BOTTOM, Vector3(0, 1, 0), -1},
    };
    for (const PlaneCase& c : identityCases) {
        EXPECT_EQ(planes[c.index].normal, c.normal) << c.index;
        EXPECT_EQ(planes[c.index].distance, c.distance) << c.index;
    }
    // Doubling x halves the range of x: the left plane becomes x >= -0.5 after normalising (2, 0, 0, 1).
    math::ExtractFrustumPlanes(math::Matrix4Scaling(2, 1, 1), planes);
    EXPECT_EQ(planes[math::FRUSTUM_LEFT].normal, Vector3(1, 0, 0));
    EXPECT_EQ(planes[math::FRUSTUM_LEFT].distance, -0.5f);
}

struct OutsideCase {
    const char* name;
    BoundingBox box;
    bool outside;
};

TEST(FrustumPlanes, OutsidePlaneTestsCountTouchingAsInside)
{
    const Plane abovePlane(Vector3(0, 1, 0), 5); // inside where y >= 5
    const OutsideCase cases[] = {
        {"below", BoundingBox(Vector3(0, 0, 0), Vector3(1, 4, 1)), true},
        {"touching", BoundingBox(Vector3(0, 0, 0), Vector3(1, 5, 1)), false},
        {"straddling", BoundingBox(Vector3(0, 4, 0), Vector3(1, 6, 1)), false},
        {"above", BoundingBox(Vector3(0, 6, 0), Vector3(1, 7, 1)), false},
    };
    for (const OutsideCase& c : cases)
        EXPECT_EQ(math::BoxOutsidePlane(c.box, abovePlane), c.outside) << c.name;
    // The sphere reaches y = 3 + 1.5 = 4.5, short of 5; with radius 2 it reaches 5 and touches.
    EXPECT_TRUE(math::SphereOutsidePlane(math::Sphere(Vector3(0, 3, 0), 1.5f), abovePlane));
    EXPECT_FALSE(math::SphereOutsidePlane(math::Sphere(Vector3(0, 3, 0), 2.0f), abovePlane));
    // One end within reach is enough: the upper end gets to 4.5 + 1 = 5.5. In the next line it
    // stops at 4.5.
    EXPECT_FALSE(math::CapsuleOutsidePlane(math::Capsule(Vector3(0, 0, 0), Vector3(0, 4.5f, 0), 1), abovePlane));
    EXPECT_TRUE(math::CapsuleOutsidePlane(math::Capsule(Vector3(0, 0, 0), Vector3(0, 3.5f, 0), 1), abovePlane));
}

// The top and bottom planes take no part, so a box 1000 units up still counts as visible. In this
// table the flag holds the expected result of IsVisible: true means visible, the reverse of the
// plane table above.
TEST(Camera, IsVisibleTestsNearSidesAndFarOnly)
{
    Camera camera = AxisCamera();
    // At z = -10 the left edge of the view lies at x = -10 tan(30 degrees) 4/3 = -7.698.
    const OutsideCase cases[] = {
        {"ahead", BoundingBox(Vector3(-1, -1, -11), Vector3(1, 1, -9)), true},
        {"behind the camera", BoundingBox(Vector3(-1, -1, 9), Vector3(1, 1, 11)), false},
        {"straddling the left plane", BoundingBox(Vector3(-20, -1, -11), Vector3(-7, 1, -9)), true},
        {"wholly left", BoundingBox(Vector3(-30, -1, -11), Vector3(-20, 1, -9)), false},
        {"wholly right", BoundingBox(Vector3(20, -1, -11), Vector3(30, 1, -9)), false},
        {"far above, inside the side planes", BoundingBox(Vector3(-1, 1000, -11), Vector3(1, 1010, -9)), true},
        {"beyond the far plane", BoundingBox(Vector3(-1, -1, -20000), Vector3(1, 1, -15000)), false},
    };
    for (const OutsideCase& c : cases)
        EXPECT_EQ(camera.IsVisible(c.box), c.outside) << c.name;
}

TEST(Camera, PickRayThroughCentreAndCorner)
{
    const math::Viewport viewport(0, 0, 800, 600);
    Camera camera = AxisCamera();
    math::Ray ray = camera.GetPickRay(viewport, Vector3(400, 300, 1));
    EXPECT_EQ(ray.origin, Vector3(0, 0, 0));
    EXPECT_TRUE(Near(ray.direction, Vector3(0, 0, -1)));
    // The top-left pixel at the far plane: (-tan30 * 4/3, tan30, -1), normalised.
    const float t = 1 / std::sqrt(3.0f);
    ray = camera.GetPickRay(viewport, Vector3(0, 0, 1));
    EXPECT_TRUE(Near(ray.direction, math::Vector3Normalize(Vector3(-t * kAspect, t, -1)), 1e-4f));
}

TEST(Camera, ApplicationCameraPicksAlongMinusLookAndProjectsBack)
{
    const math::Viewport viewport(0, 0, 800, 600);
    Camera camera;
    camera.SetPerspective(kFov, kAspect, 1.0f, 10000.0f);
    // LookAt takes the eye second, unlike Matrix4LookAtRH, which takes it first.
    camera.LookAt(Vector3(0, 0, 0), Vector3(0, 4, -7), Vector3(0, 1, 0));
    const math::Ray centre = camera.GetPickRay(viewport, Vector3(400, 300, 1));
    // The look vector points backwards, from the target to the eye.
    EXPECT_TRUE(Near(centre.direction, -camera.GetLook(), 1e-4f));
    EXPECT_EQ(centre.origin, Vector3(0, 4, -7));
    // A point 30 units down the pick ray of a pixel lands back on that pixel (catches a flipped y or a
    // swapped matrix order).
    const Vector3 pixels[] = {Vector3(0, 0, 1), Vector3(799, 599, 1), Vector3(123, 456, 1), Vector3(800, 0, 1)};
    for (const Vector3& pixel : pixels) {
        const math::Ray ray = camera.GetPickRay(viewport, pixel);
        const Vector3 screen = math::Vector3Project(ray.origin + ray.direction * 30.0f, viewport,
                                                    camera.GetProjection(), camera.GetViewMatrix(), Matrix4());
        // Only x and y are compared: the point lies 30 units out, so its depth is not the 1 of the
        // pixel.
        EXPECT_NEAR(screen.x, pixel.x, 0.05f);
        EXPECT_NEAR(screen.y, pixel.y, 0.05f);
    }
}
