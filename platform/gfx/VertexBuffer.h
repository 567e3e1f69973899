#pragma once
// A buffer of vertices, bound to a stream with Device::SetStreamSource.
#include "platform/gfx/Buffer.h"

namespace platform {
namespace gfx {

class VertexBuffer : public Buffer {
public:
    VertexBuffer(Device& device, uint32_t size, uint32_t usage, uint32_t fvf, Pool pool)
        : Buffer(device, false, size, usage, pool), m_fvf(fvf)
    {
    }
    uint32_t Fvf() const { return m_fvf; }

private:
    uint32_t m_fvf;
};

}  // namespace gfx
}  // namespace platform
