#include "core/Renderer/DirectX/D3DColor.h"

namespace tessel {

namespace {

uint32_t Rounded(float channel)
{
    if (channel >= 1.0f)
        return 255;
    if (channel <= 0.0f)
        return 0;
    return static_cast<uint32_t>(channel * 255.0f + 0.5f);
}

// A value outside 0..1 would not fit a byte (or, below 0, convert at all), so it is held at the nearer end.
uint32_t Truncated(float channel)
{
    if (channel >= 1.0f)
        return 255;
    if (!(channel > 0.0f))
        return 0;
    return static_cast<uint32_t>(channel * 255.0f);
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

uint32_t ColorToD3D(const ColorRGBA& c)
{
    return Pack(Rounded(c.a), Rounded(c.r), Rounded(c.g), Rounded(c.b));
}

uint32_t ColorToD3DTruncated(const ColorRGBA& c)
{
    return Pack(Truncated(c.a), Truncated(c.r), Truncated(c.g), Truncated(c.b));
}

}  // namespace tessel
