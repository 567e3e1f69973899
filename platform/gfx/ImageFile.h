#pragma once
// Decoding image files into images: DDS through our own reader; PNG, TGA, BMP and JPG through stb_image.
// 8-bit grey files come back as L8, RGB as X8R8G8B8, RGBA and grey+alpha as A8R8G8B8; rows top row first.
#include "platform/gfx/Image.h"
#include "platform/gfx/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
namespace gfx {

// The file is found as platform::ResolvePath finds it. NotFound or InvalidData with a message naming the file.
Result LoadImageFile(const std::string& path, Image& image, ImageInfo& info, std::string& error);
// The same for bytes in memory; `name` only serves the messages (and, for TGA, which has no magic, the extension).
Result DecodeImage(const uint8_t* data, size_t size, const std::string& name, Image& image, ImageInfo& info,
                   std::string& error);

}  // namespace gfx
}  // namespace platform
