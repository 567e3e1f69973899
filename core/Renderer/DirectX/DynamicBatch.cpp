/*
 * Hands out room for one item at a time in a locked stretch of a vertex buffer and draws each
 * stretch as a triangle list. A pass is Begin, any number of Next calls, then End. The caller has
 * to set the vertex layout and the stream, since nothing here does.
 */
#include "core/Renderer/DirectX/DynamicBatch.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"

namespace tessel {

namespace gfx = platform::gfx;

DynamicBatch::DynamicBatch(uint32_t capacity, uint32_t batch, uint32_t itemBytes, uint32_t verticesPerItem)
    : m_capacity(capacity), m_batch(batch), m_itemBytes(itemBytes), m_verticesPerItem(verticesPerItem)
{
}

void DynamicBatch::Begin(gfx::Device& device, gfx::VertexBuffer* buffer)
{
    m_device = &device;
    m_buffer = buffer;
    m_filled = 0;
    m_locked = nullptr;
    if (m_offset >= m_capacity)
        m_offset = 0;
    LockBatch();
}

uint8_t* DynamicBatch::Next()
{
    if (m_locked == nullptr)
        return nullptr;
    // A full batch is drawn only when another item arrives, so a pass ending exactly on a full
    // batch leaves its draw to End.
    if (m_filled == m_batch) {
        DrawBatch();
        Advance();
        LockBatch();
        if (m_locked == nullptr)
            return nullptr;
    }
    return m_locked + static_cast<size_t>(m_filled++) * m_itemBytes;
}

void DynamicBatch::End()
{
    if (m_locked != nullptr && m_filled > 0)
        DrawBatch();
    else if (m_locked != nullptr)
        m_buffer->Unlock();
    m_locked = nullptr;
    Advance();
}

void DynamicBatch::LockBatch()
{
    m_filled = 0;
    m_locked = nullptr;
    if (m_buffer == nullptr)
        return;
    const uint32_t flags = m_offset == 0 ? gfx::LockFlag::Discard : gfx::LockFlag::NoOverwrite;
    m_locked = static_cast<uint8_t*>(m_buffer->Lock(m_offset * m_itemBytes, m_batch * m_itemBytes, flags));
}

void DynamicBatch::DrawBatch()
{
    m_buffer->Unlock();
    m_locked = nullptr;
    const uint32_t trianglesPerItem = m_verticesPerItem / 3;
    m_device->DrawPrimitive(gfx::PrimitiveType::TriangleList, m_offset * m_verticesPerItem,
                            m_filled * trianglesPerItem);
}

void DynamicBatch::Advance()
{
    // With capacity 6 and batch 2 the offset runs 0, 2, 4 and back to 0, where the next lock
    // discards.
    m_offset += m_batch;
    if (m_offset >= m_capacity)
        m_offset = 0;
}

}  // namespace tessel
