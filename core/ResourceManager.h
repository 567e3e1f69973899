#pragma once
// The one cache of resources in a program: a request by type and name returns the object already loaded under
// that name for that type (its count raised) or a newly made and loaded one; Release gives it back, and the last
// release unloads it. Device loss and reset are forwarded to every cached resource, in the order they were made.
//
// The key is the type together with the name, so one file asked for as two types gives two objects (a name alone
// would hand one type's object to a caller expecting the other). A resource whose Load gives it another name is
// cached under that name. Objects are never deleted while the program
// runs: holders may keep pointers to resources they released, which stay valid in their unloaded state.
// A singleton of the engine's facility: tessel::Singleton<tessel::ResourceManager>::Instance().
#include "core/Resource.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace platform {
namespace gfx {
class Device;
}
}  // namespace platform

namespace tessel {

class Renderer;

// One distinct address per resource type, without run-time type information.
template <class T>
const void* ResourceTypeTag()
{
    static const char tag = 0;
    return &tag;
}

class ResourceManager {
public:
    ResourceManager() = default;
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // usePath: the media path is put in front of the name (plain concatenation) when it is not empty.
    // Null when the resource cannot be loaded; nothing is cached then, so the next request tries again.
    template <class T>
    T* Get(const std::string& name, bool usePath);

    // Lowers the count; at 0 (and not persistent) the resource is unloaded and leaves the cache.
    // Null and resources that are not cached are ignored.
    void Release(Resource* resource);
    void OnLostDevice();
    // The names of the resources that could not make their device objects again (IsDeviceReady false).
    std::vector<std::string> OnResetDevice();
    // Unloads every cached resource once, whatever its count, and empties the cache.
    void ReleaseAll();

    void SetMediaPath(const std::string& path) { m_mediaPath = path; }
    const std::string& GetMediaPath() const { return m_mediaPath; }
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* GetRenderer() const { return m_renderer; }
    // The graphics device device-bound resources are made on (the renderer's).
    void SetDevice(platform::gfx::Device* device) { m_device = device; }
    platform::gfx::Device* GetDevice() const { return m_device; }

    std::string MakeKey(const std::string& name, bool usePath) const;
    size_t Count() const { return m_entries.size(); }
    // 0 when the resource is not cached.
    uint32_t GetReferenceCount(const Resource* resource) const;
    bool IsCached(const Resource* resource) const { return FindEntry(resource) != nullptr; }
    // A persistent entry stays cached when its count reaches 0.
    void SetPersistent(Resource* resource, bool persistent);

private:
    struct Entry {
        Resource* resource;
        const void* type;
        std::string key;
        uint32_t count;
        bool persistent;
    };

    Resource* Find(const void* type, const std::string& key);
    const Entry* FindEntry(const Resource* resource) const;
    // Loads a new resource into the cache, or retires it when its load fails; returns it or null.
    Resource* Admit(Resource* fresh, const void* type, const std::string& key);
    // Keeps an object that left the cache alive for holders that still point at it.
    static void Retire(Resource* resource);

    std::list<Entry> m_entries;
    std::string m_mediaPath;
    Renderer* m_renderer = nullptr;
    platform::gfx::Device* m_device = nullptr;
};

template <class T>
T* ResourceManager::Get(const std::string& name, bool usePath)
{
    const std::string key = MakeKey(name, usePath);
    if (Resource* cached = Find(ResourceTypeTag<T>(), key))
        return static_cast<T*>(cached);
    return static_cast<T*>(Admit(new T(), ResourceTypeTag<T>(), key));
}

}  // namespace tessel
