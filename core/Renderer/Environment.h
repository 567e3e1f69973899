#pragma once
// The loaded level of one scene: the terrain, the sky dome, the atmosphere, the object map (the positions and
// codes of the level's objects, read from an image) and the static scenery. Both programs load their levels
// through it: the client to draw them, the server (on the null device) to set its units on the ground and to
// spawn the level's objects from the object map.
//
// A level file is a Lua script in the levels folder, named by the level list ("LevelList.lua" there), that sets
//   TerrainScript     = "../../Media/Levels/L/Terrain.lua"    (the terrain resource, Terrain.h)
//   TerrainMaterial   = "terrainMaterial"                      (the ground's shader effect)
//   ObjectMapScript   = "../../Media/Levels/L/ObjectMap.lua"  (sets ObjectMapTexture, an image under the media path)
//   EnvironmentScript = "../../Media/Levels/L/Environment.lua" (ThetaSides, PhiSides, RadiusHoriz, RadiusUp and
//                                                                the atmosphere's keys, Atmosphere.h)
// Object-map pixels with a red byte are objects: red is the code, green the owner (0 scenery, 255 neutral,
// else the player number plus one). Scenery codes name their type in the object-script folder's
// "StaticObjects.lua" (StaticObjectType_<code> = "Rock").
//
// A level that cannot be loaded whole (a name outside the level list, a script that fails, a terrain, object
// map or tree that cannot be read) is named on standard error and Load gives false with nothing of it left in
// the scene. A level whose environment script fails loads without a sky.
#include "core/Renderer/Atmosphere.h"
#include "core/Renderer/SkyNode.h"
#include "core/Renderer/TerrainNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

class RenderNode;
class Scene;
class Terrain;

class Environment {
public:
    // One object of the level's object map.
    struct ObjectMapEntry {
        float x = 0.0f;
        float z = 0.0f;
        int code = 0;            // the pixel's red byte: 'F'..'M' for the game's objects, a scenery code else
        int owner = 0;           // the green byte: 0 none, 1-based player number, 255 neutral
        std::uint16_t flag = 0;  // 3 for an owned entry; 0 for scenery, which spawns no game object
    };

    static constexpr const char* kLevelFolder = "../../Media/Levels/";
    static constexpr const char* kLevelList = "LevelList.lua";
    static constexpr const char* kStaticObjectsScript = "StaticObjects.lua";
    static constexpr const char* kSkyMaterial = "skyMaterial";
    static constexpr std::uint16_t kOwnedFlag = 3;

    // Gives the scene its atmosphere at once.
    explicit Environment(Scene* scene);
    // Unloads what is left and takes the atmosphere back from the scene.
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // True when the name is a bare file name ("Name.lua", no folder, nothing but letters, digits, '_', '-' and
    // one '.') that the level list names; else false with the reason.
    static bool CheckLevelName(const std::string& name, std::string& reason);
    // The path a level of the list is loaded from: the levels folder followed by the name.
    static std::string LevelPath(const std::string& name) { return kLevelFolder + name; }

    // Loads the level file (the levels folder followed by a name of the level list), replacing any level loaded
    // before. False, with the reason on standard error, when it cannot be loaded whole.
    bool Load(const std::string& levelFile);
    // Takes every node of the level out of the scene, gives back its resources and empties the object map.
    void Unload();

    const std::vector<ObjectMapEntry>& GetObjectMap() const { return m_objectMap; }
    std::vector<ObjectMapEntry>& GetObjectMap() { return m_objectMap; }
    const std::vector<RenderNode*>& GetStaticObjects() const { return m_staticObjects; }
    Atmosphere* GetAtmosphere() { return &m_atmosphere; }
    Scene* GetScene() const { return m_scene; }
    const std::string& GetPath() const { return m_path; }
    TerrainNode& GetTerrainNode() { return m_terrainNode; }
    SkyNode& GetSkyNode() { return m_skyNode; }
    Terrain* GetTerrain() const { return m_terrainNode.terrain; }
    // Why the last Load failed (empty after a success).
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool Fail(const std::string& reason);
    bool ReadLevelFile(const std::string& levelFile);
    bool Build();
    bool LoadSky();
    bool LoadTerrain();
    bool LoadObjectMap();
    void LoadStaticObjects();
    void ReleaseSky();
    void ReleaseTerrain();
    void ReleaseStaticObjects();

    Scene* m_scene;
    TerrainNode m_terrainNode;
    SkyNode m_skyNode;
    Atmosphere m_atmosphere;
    std::string m_path;
    std::string m_terrainScript;
    std::string m_terrainMaterial;
    std::string m_objectMapScript;
    std::string m_environmentScript;
    std::vector<ObjectMapEntry> m_objectMap;
    std::vector<RenderNode*> m_staticObjects;
    std::string m_lastError;
};

}  // namespace tessel
