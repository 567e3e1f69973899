#pragma once
// The loaded level of one scene: terrain, sky, atmosphere, the object map and static objects.
// This form holds the atmosphere and the object-map entries; loading from level files comes
// with the terrain and the level reader.
#include "core/Renderer/Atmosphere.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

class Scene;

class Environment {
public:
    // One spot of the level's object map.
    struct ObjectMapEntry {
        float x = 0.0f;
        float z = 0.0f;
        int code = 0;       // 'F'..'M', the kind of object
        int owner = 0;      // 0 none, 1-based player number, 255 neutral
        std::uint16_t flag = 0;  // 0 spawns nothing
    };

    explicit Environment(Scene* scene) : m_scene(scene) {}

    // Reads the level at the path; false while no level reader exists.
    bool Load(const char* path);
    void Unload();

    const std::vector<ObjectMapEntry>& GetObjectMap() const { return m_objectMap; }
    std::vector<ObjectMapEntry>& GetObjectMap() { return m_objectMap; }
    Atmosphere* GetAtmosphere() { return &m_atmosphere; }
    Scene* GetScene() const { return m_scene; }
    const std::string& GetPath() const { return m_path; }

private:
    Scene* m_scene;
    Atmosphere m_atmosphere;
    std::vector<ObjectMapEntry> m_objectMap;
    std::string m_path;
};

}  // namespace tessel
