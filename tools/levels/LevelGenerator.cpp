// Writes a level's height map and object map from its layout (LevelLayout.h): runs the level file from the
// folder a program runs in, reads the terrain script it names (the height map's name and the ground's scales)
// and the object-map script (the object map's name), takes the scenery codes from the object-script folder's
// StaticObjects.lua, shapes the ground and places the objects, and writes both images under the media path as
// the programs will read them. The terrain's tree is written afterwards by the terrain tree builder.
//
//   gm_level_generator FOLDER LEVEL_FILE LAYOUT
//
// FOLDER is the program's working folder (the client's, for the run tree), LEVEL_FILE the level file as the
// programs load it ("../../Media/Levels/Name.lua"), LAYOUT the layout's text file.
#include "HeightField.h"
#include "LevelLayout.h"
#include "ObjectMapPlan.h"

#include "core/LuaEnv.h"
#include "core/Renderer/HeightMap.h"
#include "core/Renderer/Terrain.h"
#include "core/Singleton.h"
#include "platform/fs.h"
#include "platform/gfx/DdsWriter.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

namespace gfx = platform::gfx;

constexpr const char* kMediaPath = "../../media/";
constexpr const char* kStaticObjects = "../Scripts/Objects/StaticObjects.lua";

int Fail(const std::string& message)
{
    std::cerr << "gm_level_generator: " << message << std::endl;
    return 1;
}

// Closes the Lua state the level's scripts ran in, whichever way the tool ends.
struct LuaCloser {
    ~LuaCloser()
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (lua.IsInitialised())
            lua.Close();
    }
};

// Runs a script and reads one string it sets; false with the reason.
bool ReadString(const std::string& script, const std::string& key, std::string& value, std::string& error)
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    lua.DoString(key + " = nil");
    if (lua.DoFile(script) != 0) {
        error = "\"" + script + "\" did not run";
        return false;
    }
    value = lua.GetGlobalString(key);
    if (value.empty())
        error = "\"" + script + "\" sets no " + key;
    return !value.empty();
}

// The scenery codes by type name: every StaticObjectType_<code> global.
std::map<std::string, int> SceneryCodes()
{
    std::map<std::string, int> codes;
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (lua.DoFile(kStaticObjects) != 0)
        return codes;
    for (int code = 1; code < 256; ++code) {
        const std::string name = lua.GetGlobalString("StaticObjectType_" + std::to_string(code));
        if (!name.empty())
            codes.emplace(name, code);
    }
    return codes;
}

bool WriteImage(gfx::Format format, uint32_t side, std::vector<uint8_t> bytes, const std::string& name,
                std::string& error)
{
    gfx::Image image;
    image.format = format;
    gfx::ImageLevel level;
    level.width = level.height = side;
    level.data = std::move(bytes);
    image.levels.push_back(std::move(level));
    const std::string path = platform::ResolvePath(kMediaPath + name);
    std::error_code status;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), status);
    if (!gfx::Succeeded(gfx::DdsWriter::WriteFile(image, path, error)))
        return false;
    std::cout << "gm_level_generator: wrote \"" << path << "\" (" << side << " x " << side << ")" << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: gm_level_generator FOLDER LEVEL_FILE LAYOUT" << std::endl;
        return 2;
    }
    const std::string folder = argv[1], levelFile = argv[2], layoutFile = argv[3];
    std::string text, error;
    if (!platform::ReadFile(layoutFile, text, &error))
        return Fail("cannot read the layout \"" + layoutFile + "\": " + error);
    levelgen::LevelLayout layout;
    if (!layout.Parse(text, error))
        return Fail(layoutFile + ", " + error);
    std::error_code status;
    std::filesystem::current_path(folder, status);
    if (status)
        return Fail("cannot work in \"" + folder + "\": " + status.message());

    const LuaCloser closer;
    tessel::Singleton<tessel::LuaEnv>::Instance().Init();
    std::string terrainScript, objectMapScript, objectMapName;
    if (!ReadString(levelFile, "TerrainScript", terrainScript, error) ||
        !ReadString(levelFile, "ObjectMapScript", objectMapScript, error) ||
        !ReadString(objectMapScript, "ObjectMapTexture", objectMapName, error))
        return Fail(error);
    tessel::Terrain::Script terrain;
    if (!tessel::Terrain::ReadScript(terrainScript, terrain, error))
        return Fail(error);
    const uint32_t side = layout.heightMapSide;
    if (side < tessel::HeightMap::kMinSide || side > tessel::HeightMap::kMaxSide || terrain.heightScale <= 0.0f ||
        terrain.widthScale <= 0.0f || terrain.lengthScale <= 0.0f)
        return Fail(layoutFile + ": a height map of " + std::to_string(side) + " pixels a side with the scales of \"" +
                    terrainScript + "\" makes no ground");

    levelgen::HeightField ground(side, terrain.widthScale, terrain.lengthScale, layout.ground);
    for (const levelgen::Shape& shape : layout.shapes)
        ground.Apply(shape);
    // The terrain's world size is its grid's: one more vertex than the image has pixels, a side.
    levelgen::ObjectMapPlan objects(layout.objectMapSide, static_cast<float>(side + 1) * terrain.widthScale,
                                    static_cast<float>(side + 1) * terrain.lengthScale, ground);
    if (!objects.Place(layout, SceneryCodes(), error))
        return Fail(layoutFile + ", " + error);
    if (!WriteImage(gfx::Format::L8, side, ground.Bytes(terrain.heightScale), terrain.heightMap, error) ||
        !WriteImage(gfx::Format::A8R8G8B8, layout.objectMapSide, objects.Bgra(), objectMapName, error))
        return Fail(error);
    return 0;
}
