#include "core/ResourceManager.h"

#include "core/Singleton.h"

#include <memory>
#include <vector>

namespace tessel {

namespace {

// Objects that have left the cache. Reachable for the whole run (never freed), so holders that kept a pointer
// to a released resource still reach a valid, unloaded object, even from destructors that run at exit.
std::vector<std::unique_ptr<Resource>>& Retired()
{
    static auto* retired = new std::vector<std::unique_ptr<Resource>>();
    return *retired;
}

}  // namespace

platform::gfx::Device* Resource::GetDevice() const
{
    if (m_manager != nullptr)
        return m_manager->GetDevice();
    return Singleton<ResourceManager>::Exists() ? Singleton<ResourceManager>::Instance().GetDevice() : nullptr;
}

ResourceManager::~ResourceManager()
{
    // Resources still cached are left as they are (not unloaded), as holders may still use them.
    for (Entry& entry : m_entries)
        Retire(entry.resource);
}

void ResourceManager::Retire(Resource* resource)
{
    resource->m_manager = nullptr;
    Retired().emplace_back(resource);
}

std::string ResourceManager::MakeKey(const std::string& name, bool usePath) const
{
    return (usePath && !m_mediaPath.empty()) ? m_mediaPath + name : name;
}

Resource* ResourceManager::Find(const void* type, const std::string& key)
{
    for (Entry& entry : m_entries) {
        if (entry.type == type && entry.key == key) {
            ++entry.count;
            return entry.resource;
        }
    }
    return nullptr;
}

Resource* ResourceManager::Admit(Resource* fresh, const void* type, const std::string& key)
{
    fresh->m_manager = this;
    if (!fresh->Load(key)) {
        fresh->m_manager = nullptr;
        delete fresh;  // nobody has seen it
        return nullptr;
    }
    // A resource that renames itself while loading is cached under its new name, so one that must not be shared
    // (an animated mesh, whose frames belong to one object) is never handed to the next request for the file.
    const std::string& renamed = fresh->GetName();
    m_entries.push_back(Entry{fresh, type, renamed.empty() ? key : renamed, 1, false});
    return fresh;
}

const ResourceManager::Entry* ResourceManager::FindEntry(const Resource* resource) const
{
    for (const Entry& entry : m_entries)
        if (entry.resource == resource)
            return &entry;
    return nullptr;
}

uint32_t ResourceManager::GetReferenceCount(const Resource* resource) const
{
    const Entry* entry = FindEntry(resource);
    return entry ? entry->count : 0;
}

void ResourceManager::SetPersistent(Resource* resource, bool persistent)
{
    for (Entry& entry : m_entries)
        if (entry.resource == resource)
            entry.persistent = persistent;
}

void ResourceManager::Release(Resource* resource)
{
    if (resource == nullptr)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->resource != resource)
            continue;
        if (it->count > 0)
            --it->count;
        if (it->count == 0 && !it->persistent) {
            resource->Unload();
            Retire(resource);
            m_entries.erase(it);
            return;
        }
    }
}

void ResourceManager::OnLostDevice()
{
    for (Entry& entry : m_entries)
        entry.resource->OnLostDevice();
}

std::vector<std::string> ResourceManager::OnResetDevice()
{
    std::vector<std::string> failed;
    for (Entry& entry : m_entries) {
        entry.resource->OnResetDevice();
        if (!entry.resource->IsDeviceReady())
            failed.push_back(entry.resource->GetName().empty() ? entry.key : entry.resource->GetName());
    }
    return failed;
}

void ResourceManager::ReleaseAll()
{
    std::list<Entry> entries;
    entries.swap(m_entries);
    for (Entry& entry : entries) {
        entry.resource->Unload();
        Retire(entry.resource);
    }
}

}  // namespace tessel
