/*
 * Turns a start, a target and a speed into a launch velocity by solving the flight parabola for
 * the tangent of the elevation. The velocity function takes the angle from the other one, applies
 * it to the horizontal direction and scales the result to the speed.
 */
#include "gravelmarch/Game/ProjectileBallistics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNoSpeedAngle = 0.7853981f;
constexpr float kOutOfReachAngle = 0.7853975f;
constexpr double kQuarterTurn = 1.5707963267948966;

}  // namespace

float GetBallisticAngle(const math::Vector3& from, const math::Vector3& to, float speed, float gravity)
{
    if (speed <= 0.0f)
        return kNoSpeedAngle;
    const math::Vector3 d = to - from;
    const double x = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.z) * d.z);
    const double y = d.y;
    if (x == 0.0)
        return static_cast<float>(y < 0.0 ? -kQuarterTurn : kQuarterTurn);
    // The height at distance x of a shot raised by t = tan(elevation):
    //   y = x t + a (1 + t^2), a = gravity x^2 / (2 speed^2),
    // a quadratic in t: a t^2 + x t + (a - y) = 0.
    const double v2 = static_cast<double>(speed) * speed;
    const double a = gravity * x * x / (2.0 * v2);
    // Without gravity the path is a straight line, and the division by 2a below would fail.
    if (a == 0.0)
        return static_cast<float>(std::atan2(y, x));
    const double discriminant = x * x - 4.0 * a * (a - y);
    if (discriminant < 0.0)
        return kOutOfReachAngle;
    const double root = std::sqrt(discriminant);
    const double t1 = (-x + root) / (2.0 * a);
    const double t2 = (-x - root) / (2.0 * a);
    // With a negative the second root is the larger. Speed 10, gravity -10, x 8, y 0: a is -3.2,
    // the root 4.8, the tangents 0.5 and 2, and 2 is taken, about 63 degrees.
    return static_cast<float>(std::atan(std::max(t1, t2)));
}

math::Vector3 GetBallisticVelocity(const math::Vector3& from, const math::Vector3& to, float speed, float gravity)
{
    const float elevation = GetBallisticAngle(from, to, speed, gravity);
    const math::Vector3 d = to - from;
    const math::Vector3 across = math::Vector3Normalize(math::Vector3(d.x, 0.0f, d.z));
    const math::Vector3 launch = across * std::cos(elevation) + math::Vector3(0.0f, std::sin(elevation), 0.0f);
    return math::Vector3Normalize(launch) * speed;
}
