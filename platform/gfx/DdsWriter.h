#pragma once
// Writes uncompressed DDS files (A8R8G8B8, X8R8G8B8, L8, A8) with every level the image holds, in the layout
// DdsReader reads: content generators author textures with it, and screenshots can be kept with it.
#include "platform/gfx/Image.h"
#include "platform/gfx/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

class DdsWriter {
public:
    // InvalidCall for formats it does not write or an image whose levels do not fit their sizes.
    static Result Encode(const Image& image, std::vector<uint8_t>& bytes);
    static Result WriteFile(const Image& image, const std::string& path, std::string& error);
};

}  // namespace gfx
}  // namespace platform
