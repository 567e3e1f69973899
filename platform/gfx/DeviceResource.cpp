/*
 * Ties a resource to its device: Detach releases the backend object before clearing m_device, and
 * the null pointer then stops the destructor calling a dead device.
 */
#include "platform/gfx/DeviceResource.h"

#include "platform/gfx/Device.h"

namespace platform {
namespace gfx {

DeviceResource::DeviceResource(Device& device, Pool pool) : m_device(&device), m_pool(pool)
{
    device.Track(this);
}

DeviceResource::~DeviceResource()
{
    if (m_device != nullptr)
        m_device->Forget(this);
}

void DeviceResource::Detach()
{
    ReleaseBackendObject();
    m_device = nullptr;
}

}  // namespace gfx
}  // namespace platform
