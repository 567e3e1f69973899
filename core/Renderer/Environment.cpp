/*
 * Builds a level from a chain of Lua scripts and puts it into a scene. Load checks the name, reads
 * the level file for the names of the other scripts, then Build makes the sky, the terrain, the
 * object map and the scenery in that order, since the later steps use the terrain. The nodes of
 * the sky and the terrain are members whose addresses the scene holds; scenery nodes are made by a
 * factory and deleted here. A step that refuses the level goes through Fail, which unloads what
 * was already built.
 */
#include "core/Renderer/Environment.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SkyDome.h"
#include "core/Renderer/Terrain.h"
#include "core/ResourceManager.h"
#include "core/ScriptKeys.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tessel {

namespace {

namespace gfx = platform::gfx;

ResourceManager& Resources()
{
    return Singleton<ResourceManager>::Instance();
}

LuaEnv& Lua()
{
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    return lua;
}

// Runs the script with every key it is read for cleared first, then reads them; false, with the problems, when
// the script fails or leaves a key out. visit(keys) names the keys.
template <class Visit>
bool RunAndRead(const std::string& script, Visit visit, std::string& problems)
{
    // Script globals outlive the script that set them. Without the clearing, a level that leaves
    // out TerrainMaterial would pass with the value of the level before it. The visitor runs
    // twice, once to clear and once to read, so it must name the same keys both times.
    ScriptKeys clear(false);
    visit(clear);
    Lua().DoString(clear.ClearingScript());
    if (Lua().DoFile(script) != 0) {
        problems = "\"" + script + "\" did not run";
        return false;
    }
    ScriptKeys read(true);
    visit(read);
    if (!read.Problems().empty()) {
        problems = "\"" + script + "\" sets no " + read.Problems();
        return false;
    }
    return true;
}

bool IsBareLevelName(const std::string& name)
{
    // The first dot must be the one of the ending: in "a.b.lua" it is at 1 and not at 3, so the
    // name is refused, as is anything starting with "../". The length test refuses a bare ".lua".
    const size_t dot = name.find('.');
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lua") != 0 || dot != name.size() - 4)
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

// The file names the level list's table "levelList" holds.
std::vector<std::string> ListedLevels()
{
    LuaEnv& lua = Lua();
    // Cleared first, so a list left by an earlier run cannot stand in for a file that sets none. A
    // list that fails to run gives no names, and then no level is accepted.
    lua.DoString("levelList = nil");
    if (lua.DoFile(std::string(Environment::kLevelFolder) + Environment::kLevelList) != 0)
        return {};
    lua_State* state = lua.GetState();
    StackGuard guard(state);
    return lua.PushGlobal("levelList") ? StringsOfTable(state, -1) : std::vector<std::string>();
}

// A name as messages show it: quoted, with control characters (a NUL would end the message) as '?'.
std::string Quoted(const std::string& name)
{
    std::string shown = "\"";
    for (unsigned char c : name)
        shown += std::iscntrl(c) ? '?' : static_cast<char>(c);
    return shown + "\"";
}

std::string LowerCase(std::string text)
{
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives an effect back and forgets it.
void ReleaseEffect(ShaderEffect*& effect)
{
    Resources().Release(effect);
    effect = nullptr;
}

}  // namespace

Environment::Environment(Scene* scene) : m_scene(scene)
{
    m_terrainNode.usesSceneAtmosphere = true;
    m_skyNode.usesSceneAtmosphere = true;
    if (m_scene != nullptr)
        m_scene->SetAtmosphere(&m_atmosphere);
}

Environment::~Environment()
{
    // The scene is still used here, so it must outlive this object. The atmosphere is taken back
    // only while it is still this one, since another owner may have given the scene its own
    // meanwhile.
    Unload();
    if (m_scene != nullptr && m_scene->GetAtmosphere() == &m_atmosphere)
        m_scene->SetAtmosphere(nullptr);
}

bool Environment::CheckLevelName(const std::string& name, std::string& reason)
{
    // The shape of the name is tested before the list's script is run, and the list is then
    // compared with exact letter case.
    if (!IsBareLevelName(name)) {
        reason = Quoted(name) + " is not the bare file name of a level script (Name.lua, in the levels folder)";
        return false;
    }
    const std::vector<std::string> levels = ListedLevels();
    if (std::find(levels.begin(), levels.end(), name) == levels.end()) {
        reason = Quoted(name) + " is not a level of the level list " + kLevelFolder + kLevelList;
        return false;
    }
    return true;
}

bool Environment::Fail(const std::string& reason)
{
    // The reason is kept before Unload, which does not clear it, so GetLastError still has it
    // afterwards. The result is false in every case, so callers can return the call itself.
    m_lastError = reason;
    std::fprintf(stderr, "Environment: %s\n", reason.c_str());
    Unload();
    return false;
}

bool Environment::Load(const std::string& levelFile)
{
    // The old level goes before the new name is looked at, so even a refused name leaves the scene
    // without a level.
    Unload();
    m_lastError.clear();
    const std::string folder = kLevelFolder;
    std::string reason;
    // The folder matches in any letter case. It is 19 characters long, so a path of 19 or fewer
    // has no name after it and is refused.
    if (levelFile.size() <= folder.size() || LowerCase(levelFile.substr(0, folder.size())) != LowerCase(folder))
        return Fail("the level " + Quoted(levelFile) + " is refused: levels are loaded from " + folder + " only");
    if (!CheckLevelName(levelFile.substr(folder.size()), reason))
        return Fail("the level " + Quoted(levelFile) + " is refused: " + reason);
    if (m_scene == nullptr)
        return Fail("the level " + Quoted(levelFile) + " has no scene to go into");
    if (!ReadLevelFile(levelFile) || !Build())
        return false;
    // Set once everything else is in place, so after a failed Load the path is empty.
    m_path = levelFile;
    m_atmosphere.Load(m_environmentScript);
    return true;
}

bool Environment::ReadLevelFile(const std::string& levelFile)
{
    std::string problems;
    const bool read = RunAndRead(
        levelFile,
        [this](ScriptKeys& keys) {
            keys.Key("TerrainScript", m_terrainScript);
            keys.Key("TerrainMaterial", m_terrainMaterial);
            keys.Key("ObjectMapScript", m_objectMapScript);
            keys.Key("EnvironmentScript", m_environmentScript);
        },
        problems);
    return read || Fail("the level " + problems);
}

bool Environment::Build()
{
    // A missing sky is reported but does not refuse the level; its node joins the scene with a
    // null dome.
    if (!LoadSky())
        std::fprintf(stderr, "Environment: the level \"%s\" has no sky\n", m_environmentScript.c_str());
    m_scene->AddNode(&m_skyNode);
    // The terrain comes before the object map, which is scaled by its world size, and before the
    // scenery, which is set onto it. On failure LoadTerrain has already called Fail, so the nodes
    // are out of the scene again.
    if (!LoadTerrain())
        return false;
    m_scene->AddNode(&m_terrainNode);
    m_scene->SetTerrain(&m_terrainNode);
    if (!LoadObjectMap())
        return false;
    LoadStaticObjects();
    return true;
}

bool Environment::LoadSky()
{
    int thetaSides = 0, phiSides = 0;
    float radiusHoriz = 0.0f, radiusUp = 0.0f;
    std::string problems;
    const bool read = RunAndRead(
        m_environmentScript,
        [&](ScriptKeys& keys) {
            keys.Key("ThetaSides", thetaSides);
            keys.Key("PhiSides", phiSides);
            keys.Key("RadiusHoriz", radiusHoriz);
            keys.Key("RadiusUp", radiusUp);
        },
        problems);
    if (!read) {
        std::fprintf(stderr, "Environment: the environment script %s\n", problems.c_str());
        return false;
    }
    ReleaseSky();
    SkyDome* dome = Resources().Get<SkyDome>(SkyDome::kResourceName, true);
    if (dome == nullptr || !dome->Init(radiusHoriz, radiusUp, thetaSides, phiSides)) {
        Resources().Release(dome);
        return false;
    }
    // The node gets the dome after Init has succeeded; a dome that fails is given back without the
    // node ever pointing to it.
    m_skyNode.dome = dome;
    m_skyNode.effect = Resources().Get<ShaderEffect>(kSkyMaterial, false);
    m_skyNode.clamped = false;
    m_skyNode.collidable = false;
    return true;
}

bool Environment::LoadTerrain()
{
    ReleaseTerrain();
    m_terrainNode.terrain = Resources().Get<Terrain>(m_terrainScript, false);
    if (m_terrainNode.terrain == nullptr)
        return Fail("the terrain \"" + m_terrainScript + "\" of the level could not be loaded");
    // The effect is not tested, so a ground material that cannot be had does not refuse the level.
    m_terrainNode.effect = Resources().Get<ShaderEffect>(m_terrainMaterial, false);
    return true;
}

bool Environment::LoadObjectMap()
{
    m_objectMap.clear();
    std::string imageName, problems;
    if (!RunAndRead(m_objectMapScript, [&](ScriptKeys& keys) { keys.Key("ObjectMapTexture", imageName); }, problems))
        return Fail("the object map script " + problems);
    const std::string shown = "the object map \"" + Resources().MakeKey(imageName, true) + "\"";
    TextureFromFile* image = Resources().Get<TextureFromFile>(imageName, true);
    if (image == nullptr)
        return Fail(shown + " could not be read");
    const gfx::Texture* texture = image->GetTexture();
    const gfx::ImageLevel* level = texture != nullptr ? texture->Level(0) : nullptr;
    const gfx::Format format = texture != nullptr ? texture->GetFormat() : gfx::Format::Unknown;
    if (level == nullptr || (format != gfx::Format::A8R8G8B8 && format != gfx::Format::X8R8G8B8)) {
        // No member holds the image yet, so the Unload inside Fail would not give it back; each
        // way out from here must release it itself.
        Resources().Release(image);
        return Fail(shown + " is not an image of 8-bit red, green and blue");
    }
    gfx::Image pixels;
    pixels.format = format;
    // The pixels are copied so that the image can be given back before the loop, which has no
    // early exit to guard.
    pixels.levels.push_back(*level);
    Resources().Release(image);
    const float width = static_cast<float>(pixels.Width()), height = static_cast<float>(pixels.Height());
    const float worldWidth = GetTerrain()->GetWorldWidth(), worldLength = GetTerrain()->GetWorldLength();
    for (uint32_t row = 0; row < pixels.Height(); ++row) {
        for (uint32_t column = 0; column < pixels.Width(); ++column) {
            // A pixel of 0xFF460200 gives red 70 and green 2: an entry with code 70, owner 2 and
            // the owned flag. With green 0 the same pixel would be scenery.
            const uint32_t argb = pixels.PixelArgb(column, row);
            const int red = static_cast<int>(argb >> 16 & 0xFF), green = static_cast<int>(argb >> 8 & 0xFF);
            if (red == 0)
                continue;
            ObjectMapEntry entry;
            // The image is stretched over the terrain, centred on the origin. With 256 columns and
            // a world 512 wide, column 0 is at -256, column 64 at -128 and column 255 at 254, so
            // the far edge itself is never reached.
            entry.x = static_cast<float>(column) / width * worldWidth - worldWidth * 0.5f;
            entry.z = static_cast<float>(row) / height * worldLength - worldLength * 0.5f;
            entry.code = red;
            entry.owner = green;
            entry.flag = green != 0 ? kOwnedFlag : 0;
            m_objectMap.push_back(entry);
        }
    }
    return true;
}

void Environment::LoadStaticObjects()
{
    RenderNodeFactory& factory = Singleton<RenderNodeFactory>::Instance();
    const std::string script = factory.GetFolder() + kStaticObjectsScript;
    // Scenery is optional: a script that fails is reported and the level still loads, with its
    // object map intact.
    if (Lua().DoFile(script) != 0) {
        std::fprintf(stderr, "Environment: %s did not run; the level has no scenery\n", script.c_str());
        return;
    }
    for (const ObjectMapEntry& entry : m_objectMap) {
        if (entry.flag != 0)
            continue;
        // Code 12 looks up StaticObjectType_12; an empty name counts as no type, and that entry is
        // reported and passed over while the rest go on.
        const std::string global = "StaticObjectType_" + std::to_string(entry.code);
        const std::string typeName = Lua().GetGlobalString(global);
        RenderNode* node = typeName.empty() ? nullptr : factory.CreateNode("STATIC", "MODEL", typeName, true);
        if (node == nullptr) {
            std::fprintf(stderr, "Environment: no static object for code %d at (%g, %g): %s\n", entry.code,
                         static_cast<double>(entry.x), static_cast<double>(entry.z),
                         typeName.empty() ? (script + " sets no " + global).c_str() : "the factory made no node");
            continue;
        }
        // Recorded before it joins the scene, as this list is what ReleaseStaticObjects deletes
        // from. The height of 0 set next holds until the nodes are clamped to the ground below.
        m_staticObjects.push_back(node);
        node->SetPosition(math::Vector3(entry.x, 0.0f, entry.z));
        node->SetCapsule(math::Capsule(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(0.0f, 2.0f, 0.0f), 0.7f));
        m_scene->AddNode(node);
    }
    // Scenery is set onto the ground once, where it then stays.
    m_scene->ClampAllNodes();
    for (RenderNode* node : m_staticObjects)
        node->clamped = false;
}

void Environment::ReleaseSky()
{
    Resources().Release(m_skyNode.dome);
    m_skyNode.dome = nullptr;
    ReleaseEffect(m_skyNode.effect);
}

void Environment::ReleaseTerrain()
{
    Resources().Release(m_terrainNode.terrain);
    m_terrainNode.terrain = nullptr;
    ReleaseEffect(m_terrainNode.effect);
}

void Environment::ReleaseStaticObjects()
{
    for (RenderNode* node : m_staticObjects) {
        // The node leaves the scene before its resources go and it is deleted, or the scene would
        // keep a pointer to freed memory.
        if (m_scene != nullptr)
            m_scene->RemoveNode(node);
        ReleaseEffect(node->effect);
        node->ReleaseResources();
        delete node;
    }
    m_staticObjects.clear();
}

void Environment::Unload()
{
    // Load, Fail and the destructor all come here, often with nothing or only part of a level
    // loaded, so each step must bear null resources and nodes that never joined the scene. Nodes
    // come out of the scene before the terrain and sky they draw are released.
    ReleaseStaticObjects();
    if (m_scene != nullptr) {
        m_scene->RemoveNode(&m_terrainNode);
        // The scene's terrain is cleared only if it is this one, so a terrain set by someone else
        // stays.
        if (m_scene->GetTerrainNode() == &m_terrainNode)
            m_scene->SetTerrain(nullptr);
        m_scene->RemoveNode(&m_skyNode);
    }
    ReleaseTerrain();
    ReleaseSky();
    m_objectMap.clear();
    m_path.clear();
}

}  // namespace tessel
