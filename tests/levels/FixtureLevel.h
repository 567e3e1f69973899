/*
 * Builds complete levels on disk for a test that loads them. A plain description holds the sizes,
 * scales, height function and map pixels; the fixture turns it into two DDS images, a terrain tree
 * and Lua scripts, then enters the level in the level list. The height map and the tree come from
 * one height function, so they agree until a test replaces a file. A test calls WriteLevel first,
 * since that makes the folder, and Overwrite afterwards. What was written is recorded, and
 * TearDown deletes it.
 */
#pragma once
// A level a test writes into the levels folder of its run tree: height map, terrain script and tree, object-map
// image and script, environment script and the level file naming them, each replaceable to make it broken.
#include "LevelsFixture.h"

#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/TerrainTreeFile.h"
#include "platform/gfx/DdsWriter.h"
#include "support/TerrainFixture.h"

#include <functional>

namespace levelstest {

// One occupied pixel of the object map: red goes to the byte where ObjectMapPlan puts the object's
// code, green to the byte of its owner. Column and row must be below the level's mapSide, because
// WriteObjectMap indexes the buffer with them directly.
struct FixturePixel {
    uint32_t column, row;
    uint8_t red, green;
};

struct FixtureLevel {
    std::string name = "Fixture";  // the level file Name.lua, its files in the folder Name
    // The default ramp narrows the column to a byte, so it would wrap to 0 at column 256.
    uint32_t heightSide = 64;
    float heightScale = 255.0f, widthScale = 8.0f, lengthScale = 8.0f;
    // The height byte at grid column gx, row gz: a ramp rising one byte per column by default.
    testsupport::HeightFunction height = [](uint32_t gx, uint32_t) { return static_cast<uint8_t>(gx); };
    uint32_t mapSide = 64;
    std::vector<FixturePixel> pixels;
    std::string environment = "ThetaSides = 16\nPhiSides = 8\nRadiusHoriz = 5000\nRadiusUp = 2000\n";
    std::string terrainMaterial = "terrainMaterial";

    std::string Folder() const { return "../../Media/Levels/" + name + "/"; }
    std::string File() const { return name + ".lua"; }
    std::string Path() const { return "../../Media/Levels/" + File(); }
};

class FixtureLevelTest : public LevelsTest {
protected:
    void TearDown() override
    {
        // The base removes the level files recorded by AddLevel; the folders are this class's own
        // to delete. The next test's SetUp writes the level list afresh, so it needs no repair
        // here.
        LevelsTest::TearDown();
        for (const std::string& folder : folders)
            fs::remove_all(LevelsFolder() / folder);
        folders.clear();
    }

    // Writes every file of the level and lists it in the level list.
    void WriteLevel(const FixtureLevel& level)
    {
        const fs::path folder = LevelsFolder() / level.name;
        fs::create_directories(folder);
        folders.push_back(level.name);
        WriteHeightMap(level, (folder / "height.dds").string());
        WriteTree(level, (folder / "terrain.bvh").string());
        WriteObjectMap(level, (folder / "objects.dds").string());
        const std::string media = "Levels/" + level.name + "/";
        std::ofstream(folder / "Terrain.lua") << "TerrainHeightMap = \"" << media << "height.dds\"\n"
                                              << "TerrainBVH = \"" << level.Folder() << "terrain.bvh\"\n"
                                              << "HeightScale = " << level.heightScale << "\nWidthScale = "
                                              << level.widthScale << "\nLengthScale = " << level.lengthScale << "\n";
        std::ofstream(folder / "ObjectMap.lua") << "ObjectMapTexture = \"" << media << "objects.dds\"\n";
        std::ofstream(folder / "Environment.lua") << level.environment;
        AddLevel(level.File(), "Level_Name = \"" + level.name + "\"\nNumber_of_Players = 2\n"
                               "TerrainScript = \"" + level.Folder() + "Terrain.lua\"\n"
                               "TerrainMaterial = \"" + level.terrainMaterial + "\"\n"
                               "ObjectMapScript = \"" + level.Folder() + "ObjectMap.lua\"\n"
                               "EnvironmentScript = \"" + level.Folder() + "Environment.lua\"\n");
        // WriteLevelList rewrites the whole file, so the levels written earlier in this test are
        // passed again; with the new name alone, a second WriteLevel would unlist the first.
        listed.push_back(level.File());
        WriteLevelList(listed);
    }

    // Replaces one file of the level's folder.
    void Overwrite(const FixtureLevel& level, const std::string& file, const std::string& text)
    {
        // Opening truncates the old file. The folder must exist already, as a stream that fails to
        // open drops the text without a word.
        std::ofstream(LevelsFolder() / level.name / file, std::ios::binary) << text;
    }

    static void WriteHeightMap(const FixtureLevel& level, const std::string& path)
    {
        platform::gfx::Image image;
        image.format = platform::gfx::Format::L8;
        platform::gfx::ImageLevel pixels;
        pixels.width = pixels.height = level.heightSide;
        pixels.data = testsupport::HeightPixels(level.heightSide, level.heightSide, level.height);
        image.levels.push_back(pixels);
        std::string error;
        // A failed ASSERT returns from this helper only; WriteLevel still goes on to write the
        // other files, with the test marked as failed.
        ASSERT_EQ(platform::gfx::DdsWriter::WriteFile(image, path, error), platform::gfx::Result::Ok) << error;
    }

    static void WriteTree(const FixtureLevel& level, const std::string& path)
    {
        auto terrain = testsupport::BuildTerrain(level.heightSide, level.heightSide, level.height, level.heightScale,
                                                 level.widthScale, level.lengthScale);
        std::string error;
        ASSERT_TRUE(tessel::TerrainTreeFile::Write(path, *terrain->GetTreeRoot(), error)) << error;
    }

    static void WriteObjectMap(const FixtureLevel& level, const std::string& path)
    {
        platform::gfx::Image image;
        image.format = platform::gfx::Format::A8R8G8B8;
        platform::gfx::ImageLevel pixels;
        pixels.width = pixels.height = level.mapSide;
        pixels.data.assign(static_cast<size_t>(level.mapSide) * level.mapSide * 4, 0);
        for (const FixturePixel& p : level.pixels) {
            // Rows follow one another, four bytes a pixel: column 3 of row 2 on a 64-pixel map
            // starts at (2 x 64 + 3) x 4 = 524. A pixel listed twice keeps its last values.
            uint8_t* bgra = &pixels.data[(static_cast<size_t>(p.row) * level.mapSide + p.column) * 4];
            bgra[0] = 0x11;  // blue and alpha are never read
            bgra[1] = p.green;
            bgra[2] = p.red;
            bgra[3] = 0xFF;
        }
        image.levels.push_back(pixels);
        std::string error;
        ASSERT_EQ(platform::gfx::DdsWriter::WriteFile(image, path, error), platform::gfx::Result::Ok) << error;
    }

    std::vector<std::string> folders;
    std::vector<std::string> listed;
};

}  // namespace levelstest
