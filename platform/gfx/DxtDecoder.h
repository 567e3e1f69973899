#pragma once
// Turns DXT1, DXT3 and DXT5 blocks into A8R8G8B8 pixels, for code that must read compressed pixels on the CPU
// (tests, the null backend's users) and for GL drivers without S3TC.
#include "platform/gfx/Image.h"

#include <cstdint>

namespace platform {
namespace gfx {

class DxtDecoder {
public:
    // One 4x4 block into 16 pixels of bytes B, G, R, A (row by row).
    static void DecodeBlock(Format format, const uint8_t* block, uint8_t out[64]);
    // A whole level of a compressed image into an A8R8G8B8 level of the same size.
    static ImageLevel DecodeLevel(Format format, const ImageLevel& level);
    // Every level; images that are not compressed are returned unchanged.
    static Image Decompress(const Image& image);
};

}  // namespace gfx
}  // namespace platform
