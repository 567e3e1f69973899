#pragma once
// Base of everything the resource manager caches: an object that loads itself from a name, may hold device
// objects, and drops and rebuilds those when the graphics device is lost and reset.
#include <string>

namespace platform {
namespace gfx {
class Device;
}
}  // namespace platform

namespace tessel {

class ResourceManager;

class Resource {
public:
    virtual ~Resource() = default;

    // Loads from the name (a file path, or a fixed unique name for a service); stores the name on success.
    virtual bool Load(std::string name) = 0;
    // Drops the device objects that do not survive a reset.
    virtual void OnLostDevice() = 0;
    // Makes them again.
    virtual void OnResetDevice() = 0;
    // Releases everything Load acquired.
    virtual void Unload() = 0;
    // False when the last OnResetDevice could not make the device objects again (the renderer names such
    // resources after a reset).
    virtual bool IsDeviceReady() const { return true; }

    const std::string& GetName() const { return m_name; }

protected:
    void SetName(const std::string& name) { m_name = name; }
    // The manager that made this resource (null for one made by hand); device-bound resources reach the device
    // through it.
    ResourceManager* GetManager() const { return m_manager; }
    // The graphics device of that manager (or, for a resource made by hand, of the program's manager); null when
    // there is none.
    platform::gfx::Device* GetDevice() const;

private:
    friend class ResourceManager;
    std::string m_name;
    ResourceManager* m_manager = nullptr;
};

}  // namespace tessel
