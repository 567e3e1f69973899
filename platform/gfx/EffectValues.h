#pragma once
// The values an effect's parameters hold on the CPU, one block of bytes per parameter in file order (empty for
// textures). Passes read them at every draw, so a value set between draws reaches the next draw.
#include <cstdint>
#include <vector>

namespace platform {
namespace gfx {

struct EffectValues {
    std::vector<std::vector<uint8_t>> bytes;
};

}  // namespace gfx
}  // namespace platform
