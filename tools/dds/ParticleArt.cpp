/*
 * Paints particle shapes and a round shadow from functions of position, turning each function's
 * value into a pixel's alpha. DrawParticleAtlas walks a 4 x 4 table of such functions, and
 * DrawCell samples the chosen one at every pixel of its cell; DrawBlobShadow does its own
 * sampling. The shapes share a few helpers, keep no state and use no random source, so the
 * pictures are repeatable.
 */
#include "ParticleArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace texgen {
namespace {

constexpr int kCell = 64;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The edges may be given in falling order, which makes the result fall from 1 to 0:
// SmoothStep(0.45, 0.15, v) is 1 up to v = 0.15, 0.5 at 0.3 and 0 from 0.45. Equal edges would
// divide by zero.
float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// A repeatable value 0..1 for a lattice point.
float Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise over a lattice of the given step.
float Noise(float x, float y)
{
    // Floor, not a plain cast, keeps the fractions in 0..1 below zero, where Cloud's coordinates
    // go.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = SmoothStep(0.0f, 1.0f, x - ix), fy = SmoothStep(0.0f, 1.0f, y - iy);
    const float top = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * fx;
    const float bottom = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The alpha of a cell's shape at (x, y), both -1..1 across the cell (y grows downwards).
using Shape = float (*)(float x, float y);

float Radius(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

float Glow(float x, float y)
{
    const float falloff = Clamp01(1.0f - Radius(x, y));
    return falloff * falloff;
}

float LightningBand(float x, float)
{
    // Across the band a broad white core in a soft halo (broad enough to stay bright when the band is drawn
    // only a few pixels wide); the same at every point along it.
    const float ax = std::fabs(x);
    const float core = SmoothStep(0.45f, 0.15f, ax);
    const float halo = std::exp(-(x * x) / 0.2f) * 0.5f;
    // The last factor brings the halo, which does not reach zero by itself, down to 0 at the
    // cell's sides.
    return Clamp01(core + halo) * SmoothStep(1.0f, 0.85f, ax);
}

float Spark(float x, float y)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    // Each ray is thin across one axis and fades linearly along the other; taking the larger keeps
    // the crossing from adding up.
    const float rays = std::max(std::exp(-ax * 14.0f) * (1.0f - ay), std::exp(-ay * 14.0f) * (1.0f - ax));
    return Clamp01(rays + Glow(x, y) * 0.5f);
}

float Smoke(float x, float y)
{
    const float body = Clamp01(1.0f - Radius(x, y));
    return Clamp01(std::pow(body, 1.5f) * (0.55f + 0.45f * Noise(x * 3.0f + 7.0f, y * 3.0f + 3.0f)));
}

float Flame(float x, float y)
{
    // Rounder at the bottom, tapering upwards.
    const float stretched = Radius(x * (1.0f + 0.5f * Clamp01(-y)), y * 0.8f);
    return SmoothStep(1.0f, 0.2f, stretched);
}

float Ring(float x, float y)
{
    const float d = (Radius(x, y) - 0.7f) / 0.12f;
    return std::exp(-d * d);
}

float Droplet(float x, float y)
{
    // A round body below a point above.
    const float body = SmoothStep(0.55f, 0.45f, Radius(x, y - 0.25f));
    // The tip's half-width is (y + 0.75) / 2: 0 at y = -0.75 and 0.5 at y = 0.25, where it meets
    // the round body's edge. The test on the next line cuts off the soft edge that would show
    // above the point.
    const float tip = y < 0.25f ? SmoothStep(0.05f, 0.0f, std::fabs(x) - (y + 0.75f) * 0.5f) : 0.0f;
    return Clamp01(std::max(body, tip * (y > -0.75f ? 1.0f : 0.0f)));
}

float HardDot(float x, float y)
{
    return SmoothStep(0.55f, 0.45f, Radius(x, y));
}

float Flare(float x, float y)
{
    const float streak = std::exp(-(y * y) / 0.002f) * (1.0f - std::fabs(x));
    return Clamp01(Glow(x, y) + streak);
}

float Plus(float x, float y)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const bool arm = (ax < 0.22f && ay < 0.75f) || (ay < 0.22f && ax < 0.75f);
    return arm ? 1.0f : 0.0f;
}

float Bubble(float x, float y)
{
    const float highlight = SmoothStep(0.18f, 0.08f, Radius(x + 0.3f, y + 0.3f));
    return Clamp01(Ring(x, y) * 0.8f + highlight + 0.15f * HardDot(x * 0.6f, y * 0.6f));
}

float SoftSquare(float x, float y)
{
    return SmoothStep(0.9f, 0.6f, std::max(std::fabs(x), std::fabs(y)));
}

float Diamond(float x, float y)
{
    return SmoothStep(0.85f, 0.7f, std::fabs(x) + std::fabs(y));
}

float Spiral(float x, float y)
{
    const float r = Radius(x, y);
    const float turn = std::atan2(y, x) / 6.2831853f;
    // Adding 10 keeps fmod's argument positive. The angle jumps by one whole turn at its seam,
    // which fmod removes, so the arm runs on unbroken; on the ray to the right it is centred at r
    // = 1/6, 1/2 and 5/6.
    const float band = std::fabs(std::fmod(r * 3.0f - turn + 10.0f, 1.0f) - 0.5f);
    return SmoothStep(0.2f, 0.05f, band) * SmoothStep(1.0f, 0.8f, r);
}

float Cloud(float x, float y)
{
    const float body = Clamp01(1.0f - Radius(x, y * 1.3f));
    const float detail = 0.5f * Noise(x * 4.0f + 11.0f, y * 4.0f) + 0.5f * Noise(x * 8.0f, y * 8.0f + 5.0f);
    return Clamp01(body * (0.3f + detail));
}

float Streak(float x, float y)
{
    return std::exp(-(y * y) / 0.01f) * Clamp01(1.0f - std::fabs(x));
}

void DrawCell(Canvas& canvas, int row, int column, Shape shape)
{
    for (int py = 0; py < kCell; ++py)
        for (int px = 0; px < kCell; ++px) {
            // Pixel centres, so the shape is symmetric about the cell's middle.
            const float x = (static_cast<float>(px) + 0.5f) / kCell * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / kCell * 2.0f - 1.0f;
            // Clamping comes first because a negative float has no defined unsigned value and one
            // above 1 would overflow the 8 alpha bits; adding 0.5 rounds to the nearest step.
            const uint32_t alpha = static_cast<uint32_t>(Clamp01(shape(x, y)) * 255.0f + 0.5f);
            // Colour stays white even where alpha is 0, so filtering between texels brings in no
            // dark fringe.
            canvas.Set(column * kCell + px, row * kCell + py, alpha << 24 | 0x00FFFFFFu);
        }
}

}  // namespace

Canvas DrawParticleAtlas()
{
    // A shape's place in this table is its row and column in the atlas, so moving an entry changes
    // what the scripts naming that cell draw.
    static const Shape kShapes[4][4] = {{Glow, LightningBand, Spark, Smoke},
                                        {Flame, Ring, Droplet, HardDot},
                                        {Flare, Plus, Bubble, SoftSquare},
                                        {Diamond, Spiral, Cloud, Streak}};
    Canvas canvas(4 * kCell, 4 * kCell, 0x00FFFFFFu);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            DrawCell(canvas, row, column, kShapes[row][column]);
    return canvas;
}

Canvas DrawBlobShadow()
{
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize, 0);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / kSize * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / kSize * 2.0f - 1.0f;
            const float darkness = 0.7f * SmoothStep(1.0f, 0.35f, Radius(x, y));
            canvas.Set(px, py, static_cast<uint32_t>(darkness * 255.0f + 0.5f) << 24);
        }
    return canvas;
}

}  // namespace texgen
