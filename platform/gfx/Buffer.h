#pragma once
// A vertex or index buffer: its bytes live in a CPU shadow that locks hand out, and every unlock that may have
// written mirrors the locked range to the backend. Reads therefore work on every backend, the null one included.
#include "platform/gfx/Backend.h"
#include "platform/gfx/DeviceResource.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace gfx {

class Buffer : public DeviceResource {
public:
    ~Buffer() override;

    // A pointer to `size` bytes at `offset` (size 0: to the end). Null when already locked, out of range, or the
    // device is gone. Flags: LockFlag::Discard, LockFlag::NoOverwrite, LockFlag::ReadOnly.
    void* Lock(uint32_t offset, uint32_t size, uint32_t flags);
    Result Unlock();

    uint32_t Size() const { return static_cast<uint32_t>(m_shadow.size()); }
    uint32_t GetUsage() const { return m_usage; }
    bool IsLocked() const { return m_locked; }
    bool IsIndexBuffer() const { return m_indexBuffer; }
    // The CPU copy, as the last unlock left it.
    const uint8_t* Data() const { return m_shadow.data(); }
    BackendHandle Handle() const { return m_handle; }
    // For tests and callers that check their own locking pattern.
    uint32_t LastLockFlags() const { return m_lastLockFlags; }
    uint32_t LockCount() const { return m_lockCount; }

protected:
    Buffer(Device& device, bool indexBuffer, uint32_t size, uint32_t usage, Pool pool);
    void ReleaseBackendObject() override;

private:
    std::vector<uint8_t> m_shadow;
    bool m_indexBuffer;
    uint32_t m_usage;
    BackendHandle m_handle = 0;
    bool m_locked = false;
    uint32_t m_lockOffset = 0;
    uint32_t m_lockSize = 0;
    uint32_t m_lockFlags = 0;
    uint32_t m_lastLockFlags = 0;
    uint32_t m_lockCount = 0;
};

}  // namespace gfx
}  // namespace platform
