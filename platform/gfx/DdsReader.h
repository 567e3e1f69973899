#pragma once
// Reads DDS files: A8R8G8B8, X8R8G8B8 (and other byte-aligned 32-bit RGB masks), R8G8B8, L8, A8, DXT1, DXT3 and
// DXT5, with their mip chains. Every size in the header is checked against the bytes present before anything is
// copied, so a short, corrupt or unsupported file is a clear error and never a read past the data.
// 24-bit images come back as X8R8G8B8 (textures hold no 24-bit format); the info keeps the file's format.
#include "platform/gfx/Image.h"
#include "platform/gfx/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
namespace gfx {

class DdsReader {
public:
    // True when the bytes start with the DDS magic.
    static bool HasDdsMagic(const uint8_t* data, size_t size);
    // On failure returns InvalidData and a message saying what is wrong; `image` is then empty.
    static Result Read(const uint8_t* data, size_t size, Image& image, ImageInfo& info, std::string& error);
};

}  // namespace gfx
}  // namespace platform
