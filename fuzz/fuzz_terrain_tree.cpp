// Reads the input as a terrain tree file, with and without a ground box to hold its triangles. A file the
// reader takes must write back to the very same bytes; one it refuses must say why; a box can only make the
// reader refuse more.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Renderer/TerrainTreeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto root = tessel::TerrainTreeFile::Parse(data, size, nullptr, error);
  if (root) {
    std::vector<uint8_t> bytes;
    std::string written;
    if (!tessel::TerrainTreeFile::Encode(*root, bytes, written) || bytes.size() != size ||
        std::memcmp(bytes.data(), data, size) != 0)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }

  const math::BoundingBox ground(math::Vector3(-64, -8, -64), math::Vector3(64, 8, 64));
  std::string boxed;
  auto inside = tessel::TerrainTreeFile::Parse(data, size, &ground, boxed);
  if (inside && !root) std::abort();
  return 0;
}
