#include "core/Renderer/ParticleRandom.h"

#include "core/Math/Random.h"

namespace tessel {
namespace {

// 1 / 32767: one step of the generator's range.
constexpr float kRandScale = 3.051851e-5f;

uint32_t PackChannel(float c)
{
    if (c >= 1.0f)
        return 255u;
    if (!(c > 0.0f))  // also a NaN, which no integer can hold
        return 0u;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

}  // namespace

int RandInt(int lo, int hi)
{
    // Computed in 64 bits so a span as wide as the int range cannot overflow.
    const long long span = static_cast<long long>(hi) - lo + 1;
    if (span <= 0)
        return lo;
    return static_cast<int>(lo + math::Rand() % span);
}

float RandFloat(float lo, float hi)
{
    return lo + static_cast<float>(math::Rand()) * (hi - lo) * kRandScale;
}

bool RandBool()
{
    return (math::Rand() & 1) != 0;
}

math::Vector3 RandomVector(const math::Vector3& min, const math::Vector3& max)
{
    const float x = RandFloat(min.x, max.x);
    const float y = RandFloat(min.y, max.y);
    const float z = RandFloat(min.z, max.z);
    return math::Vector3(x, y, z);
}

uint32_t ColorToD3D(float r, float g, float b, float a)
{
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}

}  // namespace tessel
