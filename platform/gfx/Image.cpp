/*
 * Reads single pixels of an image as ARGB and extends an image with successively halved mip
 * levels. The chain's length comes from the top level's size, and new levels are averaged from the
 * one before.
 */
#include "platform/gfx/Image.h"

#include <cstddef>

namespace platform {
namespace gfx {

uint32_t Image::PixelArgb(uint32_t x, uint32_t y) const
{
    // Only the top level is read; coordinates outside it give 0, the same value as unsupported
    // formats.
    if (levels.empty() || x >= levels[0].width || y >= levels[0].height)
        return 0;
    const ImageLevel& level = levels[0];
    uint32_t bpp = BytesPerPixel(format);
    if (bpp == 0 || IsCompressed(format))
        return 0;
    const uint8_t* p = level.data.data() + y * RowPitch(format, level.width) + x * bpp;
    switch (format) {
    // Bytes lie in memory as blue, green, red, alpha, hence the reversed indices.
    case Format::A8R8G8B8: return MakeArgb(p[3], p[2], p[1], p[0]);
    case Format::X8R8G8B8:
    case Format::R8G8B8: return MakeArgb(0xFF, p[2], p[1], p[0]);
    case Format::L8: return MakeArgb(0xFF, p[0], p[0], p[0]);
    case Format::A8: return MakeArgb(p[0], 0, 0, 0);
    default: return 0;
    }
}

}  // namespace gfx
}  // namespace platform

namespace platform {
namespace gfx {

// Halves both sides, rounding down and stopping at 1, until both are 1: 5x3, 2x1, 1x1 makes 3
// levels.
uint32_t FullMipChainLength(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

namespace {

// One level half the size of `src` (each output texel averages the up to four texels it covers).
ImageLevel Downsample(const ImageLevel& src, uint32_t bpp)
{
    ImageLevel dst;
    dst.width = src.width > 1 ? src.width / 2 : 1;
    dst.height = src.height > 1 ? src.height / 2 : 1;
    dst.data.assign(static_cast<size_t>(dst.width) * dst.height * bpp, 0);
    for (uint32_t y = 0; y < dst.height; ++y) {
        for (uint32_t x = 0; x < dst.width; ++x) {
            uint32_t x0 = x * 2, y0 = y * 2;
            // A side of length 1 has no second texel, so the first counts twice and the divisor
            // stays 4.
            uint32_t x1 = x0 + 1 < src.width ? x0 + 1 : x0;
            uint32_t y1 = y0 + 1 < src.height ? y0 + 1 : y0;
            for (uint32_t c = 0; c < bpp; ++c) {
                auto at = [&](uint32_t sx, uint32_t sy) { return src.data[(sy * src.width + sx) * bpp + c]; };
                uint32_t sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                // Adding 2 rounds to nearest: a sum of 43 gives 45 / 4 = 11.
                dst.data[(y * dst.width + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return dst;
}

}  // namespace

uint32_t GenerateMipChain(Image& image, uint32_t levels)
{
    if (image.levels.empty())
        return 0;
    uint32_t full = FullMipChainLength(image.Width(), image.Height());
    // Zero asks for the full chain, and larger requests are cut to it.
    if (levels == 0 || levels > full)
        levels = full;
    uint32_t bpp = BytesPerPixel(image.format);
    // Block-compressed texels cannot be averaged byte by byte, so such images keep the levels they
    // came with.
    if (IsCompressed(image.format) || bpp == 0)
        return static_cast<uint32_t>(image.levels.size());
    // Levels already present are kept and count towards the total.
    while (image.levels.size() < levels)
        image.levels.push_back(Downsample(image.levels.back(), bpp));
    return static_cast<uint32_t>(image.levels.size());
}

}  // namespace gfx
}  // namespace platform
