// Parses the input as a DDS file. A file the reader accepts gives levels whose pixel bytes are exactly what their
// sizes and format need, each level half the one before; a refused one gives no image and says why.
#include <cstdlib>
#include <string>

#include "platform/gfx/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace gfx = platform::gfx;
  gfx::Image image;
  gfx::ImageInfo info;
  std::string error;
  if (gfx::DdsReader::Read(data, size, image, info, error) != gfx::Result::Ok) {
    if (!image.levels.empty() || error.empty()) std::abort();
    return 0;
  }
  uint32_t width = image.Width(), height = image.Height();
  for (const gfx::ImageLevel& level : image.levels) {
    if (level.width != width || level.height != height) std::abort();
    if (level.data.size() != size_t(gfx::RowPitch(image.format, level.width)) * gfx::RowCount(image.format, level.height))
      std::abort();
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  if (image.Width() > 0 && image.Height() > 0) image.PixelArgb(image.Width() - 1, image.Height() - 1);
  return 0;
}
