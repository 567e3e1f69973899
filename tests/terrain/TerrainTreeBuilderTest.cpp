// The tree builder tool and what the build made with it: the fixture level's tree file, written at build
// time, loads with its terrain and holds exactly the triangles the terrain builds.
#include "support/TerrainFixture.h"

#include "core/Renderer/Node.h"
#include "core/Renderer/TerrainTreeFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kFixture = std::string(GM_BINARY_DIR) + "/test-content/terrain";
const std::string kTool = std::string(GM_BINARY_DIR) + "/tools/terrain/gm_terrain_tree_builder";

class TerrainTreeBuilderTest : public testsupport::TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        previous = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        TerrainFixture::TearDown();
    }

    // Runs the tool; returns its exit status, with what it printed in `output`.
    int RunTool(const std::string& arguments, std::string& output)
    {
        const std::string log = PathOf("tool.log");
        const int status = std::system((kTool + " " + arguments + " >" + log + " 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path previous;
};

TEST_F(TerrainTreeBuilderTest, TheFixtureLevelsTreeWrittenAtBuildTimeLoadsWithItsTerrain)
{
    // As a program does: from its folder, the media path in front of the height map, the tree file as named.
    std::filesystem::current_path(kFixture);
    Manager().SetMediaPath("./");
    auto* terrain = Manager().Get<tessel::Terrain>("terrain.lua", false);
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(terrain->GetTreeRoot(), nullptr);

    // The file holds the builder's tree of exactly the triangles this terrain builds.
    std::vector<uint8_t> expected, written;
    std::string error;
    const auto rebuilt = math::TriangleTreeBuilder(16).Build(terrain->GetCollisionTriangles());
    ASSERT_TRUE(tessel::TerrainTreeFile::Encode(*rebuilt, expected, error));
    ASSERT_TRUE(tessel::TerrainTreeFile::Encode(*terrain->GetTreeRoot(), written, error));
    EXPECT_EQ(written, expected);

    // The high hill's top, grid (46, 44): 220 of 255 at a height scale of 40, 4 units a step from the centre.
    tessel::Node node;
    node.SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0, 2, 0), 0.5f));
    node.SetPosition(math::Vector3((46 - 32) * 4.00002f, 0.0f, (44 - 32) * 4.00002f));
    ASSERT_TRUE(terrain->ClampNode(node));
    EXPECT_NEAR(node.GetPosition().y, 220.0f / 255.0f * 40.0f, 1e-3f);
    Manager().Release(terrain);
}

TEST_F(TerrainTreeBuilderTest, TheToolWritesTheTreeTheScriptNames)
{
    WriteHeightMap("ground.dds", 96, 64, [](uint32_t gx, uint32_t gz) { return uint8_t((gx * gz) & 0xFF); });
    std::ofstream(PathOf("level.lua")) << "TerrainHeightMap = \"ground.dds\"\nTerrainBVH = \"out/level.bvh\"\n"
                                          "HeightScale = 10\nWidthScale = 2\nLengthScale = 2\n";
    std::string output;
    ASSERT_EQ(RunTool("--media ./ " + folder + " level.lua", output), 0) << output;
    EXPECT_NE(output.find("12288 triangles"), std::string::npos) << output;
    std::string error;
    auto root = tessel::TerrainTreeFile::Read(PathOf("out/level.bvh"), nullptr, error);
    ASSERT_TRUE(root) << error;
}

TEST_F(TerrainTreeBuilderTest, TheToolFailsClearlyOnABadLevel)
{
    std::string output;
    EXPECT_EQ(RunTool(folder + " missing.lua", output), 1);
    EXPECT_NE(output.find("terrain script \"missing.lua\" could not be run"), std::string::npos) << output;

    WriteHeightMap("colour.dds", 64, 64, [](uint32_t, uint32_t) { return uint8_t(3); },
                   platform::gfx::Format::A8R8G8B8);
    std::ofstream(PathOf("colour.lua")) << "TerrainHeightMap = \"colour.dds\"\nTerrainBVH = \"colour.bvh\"\n";
    EXPECT_EQ(RunTool("--media ./ " + folder + " colour.lua", output), 1);
    EXPECT_NE(output.find("height map \"./colour.dds\" is not an 8-bit single-channel"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(PathOf("colour.bvh")));

    EXPECT_EQ(RunTool("", output), 2);
    EXPECT_NE(output.find("usage"), std::string::npos);
}

}  // namespace
