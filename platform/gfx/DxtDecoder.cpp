/*
 * Unpacks 4x4 compressed blocks into B, G, R, A bytes on the CPU. Decompress walks the levels,
 * DecodeLevel walks the blocks of one level and crops them to its size, and DecodeBlock handles a
 * single block. The colour pass must come first in a block, because it writes all four bytes of a
 * pixel and the alpha pass then replaces the fourth.
 */
#include "platform/gfx/DxtDecoder.h"

#include <cstring>

namespace platform {
namespace gfx {

namespace {

struct Rgb {
    uint32_t r, g, b;
};

// Widens each channel to 8 bits by repeating its top bits at the bottom, so zero stays zero and
// full stays full: 31 gives 248 | 7 = 255, and 63 gives 252 | 3 = 255. A plain shift would leave
// white at 248.
Rgb Expand565(uint16_t c)
{
    uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return Rgb{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

Rgb Mix(const Rgb& a, const Rgb& b, uint32_t wa, uint32_t wb)
{
    uint32_t sum = wa + wb;
    return Rgb{(a.r * wa + b.r * wb) / sum, (a.g * wa + b.g * wb) / sum, (a.b * wa + b.b * wb) / sum};
}

// The colour half of every block: two 5:6:5 end points and sixteen 2-bit indices.
void DecodeColours(const uint8_t* block, bool allowTransparent, uint8_t out[64])
{
    uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    Rgb palette[4];
    uint8_t alpha[4] = {255, 255, 255, 255};
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    // The order of the end points selects the palette: four opaque colours when c0 is larger,
    // otherwise three colours and a transparent black. With allowTransparent false the order is
    // ignored, since alpha comes from the other half of the block.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = Rgb{0, 0, 0};
        alpha[3] = 0;
    }
    uint32_t indices = static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                       (static_cast<uint32_t>(block[6]) << 16) | (static_cast<uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        uint32_t index = (indices >> (2 * i)) & 3;
        out[i * 4 + 0] = static_cast<uint8_t>(palette[index].b);
        out[i * 4 + 1] = static_cast<uint8_t>(palette[index].g);
        out[i * 4 + 2] = static_cast<uint8_t>(palette[index].r);
        out[i * 4 + 3] = alpha[index];
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t out[64])
{
    for (int i = 0; i < 16; ++i) {
        // Two pixels share a byte, the even one in the low half. Multiplying by 17 spreads 0..15
        // over 0..255, so 8 becomes 136.
        uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        out[i * 4 + 3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t out[64])
{
    uint32_t a0 = block[0], a1 = block[1];
    uint32_t table[8] = {a0, a1};
    // Again the order selects the table. With a0 = 70 and a1 = 0, entries 2 to 7 are 60, 50, 40,
    // 30, 20 and 10; otherwise there are four steps between the end points, then fixed 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    uint64_t bits = 0;
    // The sixteen 3-bit indices fill 48 bits and some cross a byte boundary (pixel 2 uses bits 6
    // to 8), so they are gathered into one integer first.
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i * 4 + 3] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
}

}  // namespace

void DxtDecoder::DecodeBlock(Format format, const uint8_t* block, uint8_t out[64])
{
    if (format == Format::DXT1) {
        DecodeColours(block, true, out);
        return;
    }
    DecodeColours(block + 8, false, out);
    if (format == Format::DXT3)
        DecodeExplicitAlpha(block, out);
    else
        DecodeInterpolatedAlpha(block, out);
}

ImageLevel DxtDecoder::DecodeLevel(Format format, const ImageLevel& level)
{
    ImageLevel result;
    result.width = level.width;
    result.height = level.height;
    result.data.assign(static_cast<size_t>(level.width) * level.height * 4, 0);
    uint32_t blockBytes = BytesPerBlock(format);
    // Rounded up so that partial blocks count: a width of 5 needs 2 blocks, a width of 1 needs 1.
    uint32_t blocksWide = (level.width + 3) / 4, blocksHigh = (level.height + 3) / 4;
    // A format without a block size, or a level with too few bytes, gives a zero-filled level of
    // the full size instead of a read past the data.
    if (blockBytes == 0 || level.data.size() < static_cast<size_t>(blocksWide) * blocksHigh * blockBytes)
        return result;
    uint8_t pixels[64];
    for (uint32_t by = 0; by < blocksHigh; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            DecodeBlock(format, level.data.data() + (static_cast<size_t>(by) * blocksWide + bx) * blockBytes, pixels);
            for (uint32_t py = 0; py < 4; ++py) {
                for (uint32_t px = 0; px < 4; ++px) {
                    uint32_t x = bx * 4 + px, y = by * 4 + py;
                    // Blocks on the right and bottom edges can reach beyond the level; those
                    // pixels are dropped.
                    if (x < level.width && y < level.height)
                        std::memcpy(&result.data[(static_cast<size_t>(y) * level.width + x) * 4],
                                    &pixels[(py * 4 + px) * 4], 4);
                }
            }
        }
    }
    return result;
}

Image DxtDecoder::Decompress(const Image& image)
{
    if (!IsCompressed(image.format))
        return image;
    Image result;
    result.format = Format::A8R8G8B8;
    for (const ImageLevel& level : image.levels)
        result.levels.push_back(DecodeLevel(image.format, level));
    return result;
}

}  // namespace gfx
}  // namespace platform
