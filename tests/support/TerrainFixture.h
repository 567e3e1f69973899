#pragma once
// Terrains for tests, on the null device: heights from a function of the grid position, built in memory
// or written as an L8 DDS file into a folder of the test's own. The program's resource manager gets the
// device for the test's duration.
#include "core/LuaEnv.h"
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/HeightMap.h"
#include "core/Renderer/Terrain.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/DdsWriter.h"
#include "platform/gfx/Device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The byte at grid column gx, row gz.
using HeightFunction = std::function<uint8_t(uint32_t gx, uint32_t gz)>;

inline std::vector<uint8_t> HeightPixels(uint32_t width, uint32_t height, const HeightFunction& heightAt)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (uint32_t gz = 0; gz < height; ++gz)
        for (uint32_t gx = 0; gx < width; ++gx)
            pixels[static_cast<size_t>(gz) * width + gx] = heightAt(gx, gz);
    return pixels;
}

// A terrain (with its tree) built on the resource manager's device from heights made by the function.
inline std::unique_ptr<tessel::Terrain> BuildTerrain(uint32_t width, uint32_t height, const HeightFunction& heightAt,
                                                     float heightScale, float widthScale, float lengthScale)
{
    tessel::HeightMap heights;
    std::string error;
    const std::vector<uint8_t> pixels = HeightPixels(width, height, heightAt);
    EXPECT_TRUE(heights.SetPixels(width, height, pixels.data(), error)) << error;
    auto terrain = std::make_unique<tessel::Terrain>();
    EXPECT_TRUE(terrain->Build(heights, heightScale, widthScale, lengthScale)) << terrain->GetLastError();
    terrain->SetTree(math::TriangleTreeBuilder(16).Build(terrain->GetCollisionTriangles()));
    return terrain;
}

class TerrainFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::PresentParams params;
        params.width = 64;
        params.height = 64;
        device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr, params);
        ASSERT_TRUE(device);
        Manager().SetDevice(device.get());
        Manager().SetMediaPath("");
        char pattern[] = "/tmp/gm-terrain-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        Manager().ReleaseAll();
        Manager().SetDevice(nullptr);
        // Terrain scripts run in the program's Lua state; each test starts with a fresh one.
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (lua.IsInitialised())
            lua.Close();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    static tessel::ResourceManager& Manager() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    std::unique_ptr<tessel::Terrain> MakeTerrain(uint32_t width, uint32_t height, const HeightFunction& heightAt,
                                                 float heightScale = 50.0f, float widthScale = 1.0f,
                                                 float lengthScale = 1.0f)
    {
        return BuildTerrain(width, height, heightAt, heightScale, widthScale, lengthScale);
    }

    // Writes the heights as an 8-bit single-channel DDS file; returns its path.
    std::string WriteHeightMap(const std::string& name, uint32_t width, uint32_t height,
                               const HeightFunction& heightAt,
                               platform::gfx::Format format = platform::gfx::Format::L8)
    {
        platform::gfx::Image image;
        image.format = format;
        platform::gfx::ImageLevel level;
        level.width = width;
        level.height = height;
        const std::vector<uint8_t> pixels = HeightPixels(width, height, heightAt);
        if (format == platform::gfx::Format::L8) {
            level.data = pixels;
        } else {
            for (uint8_t byte : pixels)
                level.data.insert(level.data.end(), {byte, byte, byte, 0xFF});
        }
        image.levels.push_back(level);
        std::string error;
        const std::string path = PathOf(name);
        EXPECT_EQ(platform::gfx::DdsWriter::WriteFile(image, path, error), platform::gfx::Result::Ok) << error;
        return path;
    }

    std::unique_ptr<platform::gfx::Device> device;
    std::string folder;
};

}  // namespace testsupport
