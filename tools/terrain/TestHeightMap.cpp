// Writes the terrain fixture the tests load after the build: a 64 x 64 height map of two hills and a valley
// (an 8-bit single-channel DDS) and the terrain script naming it and its tree file, into FOLDER.
//
//   gm_test_heightmap FOLDER
#include "platform/gfx/DdsWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: gm_test_heightmap FOLDER" << std::endl;
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    constexpr uint32_t kSide = 64;
    platform::gfx::Image image;
    image.format = platform::gfx::Format::L8;
    image.levels.resize(1);
    platform::gfx::ImageLevel& level = image.levels[0];
    level.width = level.height = kSide;
    level.data.resize(kSide * kSide);
    for (uint32_t z = 0; z < kSide; ++z) {
        for (uint32_t x = 0; x < kSide; ++x) {
            const float hills = 120.0f * std::exp(-((x - 16.0f) * (x - 16.0f) + (z - 20.0f) * (z - 20.0f)) / 60.0f) +
                                200.0f * std::exp(-((x - 46.0f) * (x - 46.0f) + (z - 44.0f) * (z - 44.0f)) / 90.0f);
            level.data[z * kSide + x] = static_cast<uint8_t>(std::min(255.0f, 20.0f + hills));
        }
    }
    std::string error;
    if (platform::gfx::DdsWriter::WriteFile(image, (folder / "height.dds").string(), error) !=
        platform::gfx::Result::Ok) {
        std::cerr << "gm_test_heightmap: " << error << std::endl;
        return 1;
    }
    std::ofstream script(folder / "terrain.lua");
    script << "-- The terrain fixture of the tests, written by gm_test_heightmap.\n"
              "TerrainHeightMap = \"height.dds\"\nTerrainBVH = \"trees/height.bvh\"\n"
              "HeightScale = 40\nWidthScale = 4\nLengthScale = 4\n";
    return script ? 0 : 1;
}
