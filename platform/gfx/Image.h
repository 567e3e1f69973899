#pragma once
// Pixels on the CPU: an image with its mip levels, as decoded from a file or read back from the screen.
// Rows are stored top row first; 32-bit formats hold the bytes B, G, R, A of each pixel.
#include "platform/gfx/Types.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace gfx {

struct ImageLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> data;  // RowPitch(format, width) * RowCount(format, height) bytes
};

enum class ImageFileFormat : uint8_t { Unknown, Bmp, Jpg, Tga, Png, Dds };

// What a loader learnt about the file it read (the source, before any conversion).
struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t mipLevels = 0;
    Format format = Format::Unknown;
    ImageFileFormat fileFormat = ImageFileFormat::Unknown;
};

struct Image {
    Format format = Format::Unknown;
    std::vector<ImageLevel> levels;

    uint32_t Width() const { return levels.empty() ? 0 : levels[0].width; }
    uint32_t Height() const { return levels.empty() ? 0 : levels[0].height; }
    // The 0xAARRGGBB value of a pixel of level 0 (uncompressed 32-bit, 24-bit, L8 and A8 images; 0 otherwise).
    uint32_t PixelArgb(uint32_t x, uint32_t y) const;
};

// Adds box-filtered levels until the image has `levels` of them (0: the full chain down to 1 x 1).
// Compressed images are left as they are. Returns the resulting level count.
uint32_t GenerateMipChain(Image& image, uint32_t levels);
// The number of levels of a full chain for this size.
uint32_t FullMipChainLength(uint32_t width, uint32_t height);

}  // namespace gfx
}  // namespace platform
