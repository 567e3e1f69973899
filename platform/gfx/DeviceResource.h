#pragma once
// Base of the objects a device makes (buffers, textures). The device knows every live one: a resource that dies
// unbinds itself, and a device that dies first detaches them all, so neither ever points at a freed object.
#include "platform/gfx/Types.h"

namespace platform {
namespace gfx {

class Device;

class DeviceResource {
public:
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;
    virtual ~DeviceResource();

    Device* GetDevice() const { return m_device; }
    Pool GetPool() const { return m_pool; }

protected:
    DeviceResource(Device& device, Pool pool);
    // Frees the backend object (the device is going away or the resource is dying).
    virtual void ReleaseBackendObject() = 0;

private:
    friend class Device;
    void Detach();

    Device* m_device;
    Pool m_pool;
};

}  // namespace gfx
}  // namespace platform
