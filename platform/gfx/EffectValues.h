#pragma once
// The values an effect's parameters hold on the CPU, one block of bytes per parameter in file order (empty for
// textures). Passes read them at every draw, so a value set between draws reaches the next draw.
//
// Each block carries a version that changes whenever its bytes change (setting the bytes it already holds
// changes nothing), so a pass program uploads only what changed since it last drew.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace gfx {

struct EffectValues {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<uint64_t> versions;

    void Add(uint32_t size)
    {
        bytes.emplace_back(size, 0);
        versions.push_back(++m_lastVersion);
    }
    // Copies `size` bytes into the block at `offset` (the caller keeps within the block).
    void Store(std::size_t parameter, std::size_t offset, const void* data, std::size_t size);

private:
    uint64_t m_lastVersion = 0;
};

}  // namespace gfx
}  // namespace platform
