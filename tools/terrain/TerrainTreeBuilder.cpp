// Writes a level's terrain tree file: runs the terrain script from the folder a program runs in, builds the
// ground from the height map it names exactly as the programs do (on the null device), gathers the ground's
// full-detail triangles into a tree with the engine's own builder and writes it where "TerrainBVH" points.
//
//   gm_terrain_tree_builder [--media PATH] FOLDER SCRIPT
//
// FOLDER is the program's working folder (the client's, for the run tree), SCRIPT the terrain script as the
// level names it, PATH the media path height maps are read under (default "../../media/").
#include "core/LuaEnv.h"
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainTreeFile.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Leaves of at most this many triangles: small enough that clamping tests few, large enough to keep the
// tree shallow.
constexpr size_t kTrianglesPerLeaf = 16;

int Usage()
{
    std::cerr << "usage: gm_terrain_tree_builder [--media PATH] FOLDER SCRIPT" << std::endl;
    return 2;
}

int Fail(const std::string& message)
{
    std::cerr << "gm_terrain_tree_builder: " << message << std::endl;
    return 1;
}

// Closes the Lua state the terrain script ran in, whichever way the tool ends.
struct LuaCloser {
    ~LuaCloser()
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (lua.IsInitialised())
            lua.Close();
    }
};

size_t CountNodes(const math::TriangleTreeNode* node)
{
    return node ? 1 + CountNodes(node->left.get()) + CountNodes(node->right.get()) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string media = "../../media/";
    int next = 1;
    if (argc > next && std::strcmp(argv[next], "--media") == 0) {
        if (argc <= next + 1)
            return Usage();
        media = argv[next + 1];
        next += 2;
    }
    if (argc != next + 2)
        return Usage();
    const std::string folder = argv[next], scriptName = argv[next + 1];
    std::error_code status;
    std::filesystem::current_path(folder, status);
    if (status)
        return Fail("cannot work in \"" + folder + "\": " + status.message());

    platform::gfx::PresentParams params;
    std::string error;
    auto device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr, params, &error);
    if (!device)
        return Fail("no null device: " + error);
    tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
    resources.SetDevice(device.get());
    resources.SetMediaPath(media);

    const LuaCloser closer;
    tessel::Terrain::Script script;
    if (!tessel::Terrain::ReadScript(scriptName, script, error))
        return Fail(error);
    tessel::Terrain terrain;
    if (!terrain.Build(script.heightMap, script.heightScale, script.widthScale, script.lengthScale))
        return Fail(terrain.GetLastError());
    const auto root = math::TriangleTreeBuilder(kTrianglesPerLeaf).Build(terrain.GetCollisionTriangles());
    const std::filesystem::path target(script.treeFile);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), status);
    if (!root || !tessel::TerrainTreeFile::Write(script.treeFile, *root, error))
        return Fail(root ? error : "the ground has no triangles");
    std::cout << "gm_terrain_tree_builder: wrote \"" << script.treeFile << "\" (" << terrain.GetCollisionTriangles().size()
              << " triangles in " << CountNodes(root.get()) << " nodes)" << std::endl;
    terrain.Unload();
    resources.ReleaseAll();
    resources.SetDevice(nullptr);
    return 0;
}
