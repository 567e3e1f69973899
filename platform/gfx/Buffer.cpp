/*
 * Keeps a full copy of the contents in m_shadow, which Lock hands out for direct access and Unlock
 * passes on to the backend object, as long as GetDevice() is not null.
 */
#include "platform/gfx/Buffer.h"

#include "platform/gfx/Device.h"

namespace platform {
namespace gfx {

Buffer::Buffer(Device& device, bool indexBuffer, uint32_t size, uint32_t usage, Pool pool)
    : DeviceResource(device, pool), m_shadow(size, 0), m_indexBuffer(indexBuffer), m_usage(usage)
{
    m_handle = device.GetBackend().CreateBuffer(indexBuffer, size, (usage & Usage::Dynamic) != 0);
}

Buffer::~Buffer()
{
    if (GetDevice() != nullptr) {
        // The device must let go of this buffer before its backend object is destroyed.
        GetDevice()->Unbind(this);
        ReleaseBackendObject();
    }
}

void Buffer::ReleaseBackendObject()
{
    if (m_handle != 0 && GetDevice() != nullptr)
        GetDevice()->GetBackend().DestroyBuffer(m_handle);
    m_handle = 0;
}

void* Buffer::Lock(uint32_t offset, uint32_t size, uint32_t flags)
{
    if (m_locked || GetDevice() == nullptr || offset > Size())
        return nullptr;
    // Size 0 means up to the end: offset 40 of 100 locks 60 bytes. The offset was checked first,
    // so the subtraction cannot wrap.
    if (size == 0)
        size = Size() - offset;
    if (size > Size() - offset)
        return nullptr;
    m_locked = true;
    m_lockOffset = offset;
    m_lockSize = size;
    m_lockFlags = flags;
    m_lastLockFlags = flags;
    ++m_lockCount;
    return m_shadow.data() + offset;
}

Result Buffer::Unlock()
{
    if (!m_locked)
        return Result::InvalidCall;
    // Cleared before the device check, so a failed unlock still ends the lock.
    m_locked = false;
    if (GetDevice() == nullptr)
        return Result::InvalidCall;
    if ((m_lockFlags & LockFlag::ReadOnly) == 0 && m_lockSize > 0)
        GetDevice()->GetBackend().UpdateBuffer(m_handle, m_indexBuffer, m_lockOffset, m_shadow.data() + m_lockOffset,
                                               m_lockSize, (m_lockFlags & LockFlag::Discard) != 0, Size());
    return Result::Ok;
}

}  // namespace gfx
}  // namespace platform
