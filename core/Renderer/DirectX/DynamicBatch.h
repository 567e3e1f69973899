#pragma once
// Writing many small items (a particle's or a beam quad's vertices) into one dynamic vertex buffer a batch at a
// time, with one draw per batch. The buffer holds a whole number of batches; each batch is locked without
// overwriting what the device may still draw from, except when writing starts over at the front, which discards
// the buffer. Every pass over the items moves the write position on by at least one batch, full or not, so the
// next frame never writes over what this one drew.
#include <cstdint>

namespace platform {
namespace gfx {
class Device;
class VertexBuffer;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class DynamicBatch {
public:
    // capacity and batch in items; the capacity must be a whole number of batches.
    DynamicBatch(uint32_t capacity, uint32_t batch, uint32_t itemBytes, uint32_t verticesPerItem);

    // Starts a pass: the first batch is locked. Without a buffer or a lock, Next gives null all pass long.
    void Begin(platform::gfx::Device& device, platform::gfx::VertexBuffer* buffer);
    // Room for one item's vertices; a full batch is drawn and the next one locked first. Null when nothing is
    // locked.
    uint8_t* Next();
    // Draws what the last batch holds and moves past it.
    void End();

    // In items; always a multiple of the batch below the capacity once a pass has ended.
    uint32_t WriteOffset() const { return m_offset; }
    void Restart() { m_offset = 0; }

private:
    void LockBatch();
    void DrawBatch();
    void Advance();

    uint32_t m_capacity;
    uint32_t m_batch;
    uint32_t m_itemBytes;
    uint32_t m_verticesPerItem;
    uint32_t m_offset = 0;
    uint32_t m_filled = 0;
    uint8_t* m_locked = nullptr;
    platform::gfx::Device* m_device = nullptr;
    platform::gfx::VertexBuffer* m_buffer = nullptr;
};

}  // namespace tessel
