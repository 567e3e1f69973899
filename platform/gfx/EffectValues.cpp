/*
 * Compares before copying: identical bytes keep the block's version, while a change takes the next
 * number from a counter all blocks share.
 */
#include "platform/gfx/EffectValues.h"

#include <cstring>

namespace platform {
namespace gfx {

void EffectValues::Store(size_t parameter, size_t offset, const void* data, size_t size)
{
    uint8_t* block = bytes[parameter].data() + offset;
    if (size == 0 || std::memcmp(block, data, size) == 0)
        return;
    std::memcpy(block, data, size);
    versions[parameter] = ++m_lastVersion;
}

}  // namespace gfx
}  // namespace platform
