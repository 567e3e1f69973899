/*
 * Shapes a square grid of ground heights and reads it back as world heights, slopes and image
 * bytes. The constructor fills m_heights with one level, Apply runs a command over all pixels
 * through ForEach, and At, Slope and Bytes read what has built up. The order of Apply calls
 * matters: a plateau pulls the ground towards a fixed height while the other kinds add to it, so a
 * hill is flattened by a later plateau but stands on an earlier one.
 */
#include "HeightField.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr float kPi = 3.14159265f;

// 1 at the centre, falling smoothly to 0 at distance `radius`.
float Bell(float distance, float radius)
{
    // A radius of zero or less returns 0 here, before the division.
    return distance >= radius ? 0.0f : 0.5f * (1.0f + std::cos(kPi * distance / radius));
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float SegmentDistance(float x, float z, float x1, float z1, float x2, float z2)
{
    const float dx = x2 - x1, dz = z2 - z1;
    const float length2 = dx * dx + dz * dz;
    // Clamping t keeps the nearest point between the two ends, which gives a ridge round ends; a
    // segment of zero length counts as a point.
    const float t = length2 > 0.0f ? std::clamp(((x - x1) * dx + (z - z1) * dz) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x1 + t * dx), z - (z1 + t * dz));
}

// A value in 0..1 for a lattice point, the same for the same seed every time.
float Lattice(int32_t i, int32_t j, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smoothly interpolated lattice values: rolling bumps about one wavelength apart.
float ValueNoise(float x, float z, float wavelength, uint32_t seed)
{
    const float u = x / wavelength, v = z / wavelength;
    const float fu = std::floor(u), fv = std::floor(v);
    const int32_t i = static_cast<int32_t>(fu), j = static_cast<int32_t>(fv);
    const float su = SmoothStep(0.0f, 1.0f, u - fu), sv = SmoothStep(0.0f, 1.0f, v - fv);
    const float top = Lattice(i, j, seed) + su * (Lattice(i + 1, j, seed) - Lattice(i, j, seed));
    const float bottom = Lattice(i, j + 1, seed) + su * (Lattice(i + 1, j + 1, seed) - Lattice(i, j + 1, seed));
    return top + sv * (bottom - top);
}

}  // namespace

HeightField::HeightField(uint32_t side, float widthScale, float lengthScale, float ground)
    : m_side(side), m_widthScale(widthScale), m_lengthScale(lengthScale),
      m_heights(static_cast<size_t>(side) * side, ground)
{
}

float HeightField::WorldX(uint32_t px) const
{
    // Both terms become floats before the subtraction, as unsigned values left of the middle would
    // wrap. With 512 pixels and a scale of 2, pixel 0 stands at -512, pixel 256 at 0 and pixel 511
    // at 510.
    return (static_cast<float>(px) - static_cast<float>((m_side + 1) >> 1)) * m_widthScale;
}

float HeightField::WorldZ(uint32_t pz) const
{
    return (static_cast<float>(pz) - static_cast<float>((m_side + 1) >> 1)) * m_lengthScale;
}

float HeightField::EdgeDistance(uint32_t px, uint32_t pz) const
{
    const uint32_t last = m_side - 1;
    const float x = static_cast<float>(std::min(px, last - px)) * m_widthScale;
    const float z = static_cast<float>(std::min(pz, last - pz)) * m_lengthScale;
    return std::min(x, z);
}

template <class Change>
void HeightField::ForEach(Change change)
{
    for (uint32_t pz = 0; pz < m_side; ++pz)
        for (uint32_t px = 0; px < m_side; ++px)
            change(Height(px, pz), WorldX(px), WorldZ(pz), px, pz);
}

void HeightField::Apply(const Shape& shape)
{
    // The values are indexed unchecked, so they must hold as many numbers as
    // LevelLayout::ParseLine demands for the kind.
    const std::vector<float>& v = shape.values;
    switch (shape.kind) {
    case Shape::Rim:
        ForEach([&](float& h, float, float, uint32_t px, uint32_t pz) {
            h += v[0] * (1.0f - SmoothStep(0.0f, v[1], EdgeDistance(px, pz)));
        });
        break;
    case Shape::Hill:
        ForEach([&](float& h, float x, float z, uint32_t, uint32_t) { h += v[3] * Bell(std::hypot(x - v[0], z - v[1]), v[2]); });
        break;
    case Shape::Ridge:
        ForEach([&](float& h, float x, float z, uint32_t, uint32_t) {
            h += v[5] * Bell(SegmentDistance(x, z, v[0], v[1], v[2], v[3]), 0.5f * v[4]);
        });
        break;
    case Shape::Plateau:
        ForEach([&](float& h, float x, float z, uint32_t, uint32_t) {
            // Full weight reaches 0.6 of the radius. For radius 100 and height 30 on ground at 10,
            // the result is 30 up to distance 60, 20 at 80 and the old 10 from 100 on.
            const float weight = 1.0f - SmoothStep(0.6f * v[2], v[2], std::hypot(x - v[0], z - v[1]));
            h += weight * (v[3] - h);
        });
        break;
    case Shape::Noise:
        ForEach([&](float& h, float x, float z, uint32_t, uint32_t) {
            const uint32_t seed = static_cast<uint32_t>(v[2]);
            // The weights add up to 1, so the sum stays in 0..1 and the next line spreads it over
            // -v[0]..v[0]. The finer layer takes another seed so that it does not repeat the first
            // one's lattice.
            const float bumps = 0.7f * ValueNoise(x, z, v[1], seed) + 0.3f * ValueNoise(x, z, 0.4f * v[1], seed + 1);
            h += v[0] * (2.0f * bumps - 1.0f);
        });
        break;
    }
}

float HeightField::At(float x, float z) const
{
    const float middle = static_cast<float>((m_side + 1) >> 1);
    const float u = std::clamp(x / m_widthScale + middle, 0.0f, static_cast<float>(m_side - 1));
    const float w = std::clamp(z / m_lengthScale + middle, 0.0f, static_cast<float>(m_side - 1));
    // The index stops at side - 2 so that px + 1 and pz + 1 exist; on the last pixel the fraction
    // becomes 1 and gives that pixel's own height. This needs a side of at least 2.
    const uint32_t px = std::min(static_cast<uint32_t>(u), m_side - 2), pz = std::min(static_cast<uint32_t>(w), m_side - 2);
    const float fu = u - static_cast<float>(px), fw = w - static_cast<float>(pz);
    const float top = Height(px, pz) + fu * (Height(px + 1, pz) - Height(px, pz));
    const float bottom = Height(px, pz + 1) + fu * (Height(px + 1, pz + 1) - Height(px, pz + 1));
    return top + fw * (bottom - top);
}

float HeightField::Slope(float x, float z) const
{
    const float step = std::min(m_widthScale, m_lengthScale);
    const float centre = At(x, z);
    float steepest = 0.0f;
    for (const auto& [dx, dz] : {std::pair{step, 0.0f}, {-step, 0.0f}, {0.0f, step}, {0.0f, -step}})
        steepest = std::max(steepest, std::abs(At(x + dx, z + dz) - centre) / step);
    return steepest;
}

std::vector<uint8_t> HeightField::Bytes(float heightScale) const
{
    std::vector<uint8_t> bytes(m_heights.size());
    std::transform(m_heights.begin(), m_heights.end(), bytes.begin(), [&](float h) {
        // Clamping before the narrowing keeps heights above the scale at 255 instead of wrapping
        // to a low byte. A height of 100 on a scale of 200 gives 127.5, rounded to 128. The scale
        // must not be zero.
        return static_cast<uint8_t>(std::clamp(std::lround(h / heightScale * 255.0f), 0L, 255L));
    });
    return bytes;
}

}  // namespace levelgen
