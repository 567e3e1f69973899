#pragma once
// A buffer of 16- or 32-bit indices, bound with Device::SetIndices.
#include "platform/gfx/Buffer.h"

namespace platform {
namespace gfx {

class IndexBuffer : public Buffer {
public:
    IndexBuffer(Device& device, uint32_t size, uint32_t usage, Format format, Pool pool)
        : Buffer(device, true, size, usage, pool), m_format(format)
    {
    }
    Format IndexFormat() const { return m_format; }
    uint32_t IndexSize() const { return m_format == Format::Index32 ? 4 : 2; }

private:
    Format m_format;
};

}  // namespace gfx
}  // namespace platform
