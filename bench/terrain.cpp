// One frame of the world's ground work on the server's null device: 200 units, each clamped onto a 256 x 256
// terrain and resolved against the others through the occupancy grid, walking in ten packed squads so
// that they really do collide. Goal (issue 20): at most 0.5 ms per frame.
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/HeightMap.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/OccupancyGrid.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kUnits = 200;
constexpr int kSquads = 10;

struct World {
    std::unique_ptr<platform::gfx::Device> device;
    tessel::Terrain terrain;
    std::unique_ptr<tessel::TerrainNode> ground;
    tessel::OccupancyGrid grid;
    tessel::Scene scene;
    std::vector<std::unique_ptr<tessel::Node>> units;

    World()
    {
        device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr, {});
        tessel::Singleton<tessel::ResourceManager>::Instance().SetDevice(device.get());
        std::vector<uint8_t> pixels(256 * 256);
        for (int z = 0; z < 256; ++z)
            for (int x = 0; x < 256; ++x)
                pixels[z * 256 + x] = static_cast<uint8_t>(127.0 + 100.0 * std::sin(x * 0.07) * std::cos(z * 0.05));
        tessel::HeightMap heights;
        std::string error;
        heights.SetPixels(256, 256, pixels.data(), error);
        terrain.Build(heights, 100.0f, 10.0f, 10.0f);
        terrain.SetTree(math::TriangleTreeBuilder(16).Build(terrain.GetCollisionTriangles()));
        ground = std::make_unique<tessel::TerrainNode>(&terrain);
        scene.SetTerrain(ground.get());
        grid.Init(-1280.0f, -1280.0f, 1280.0f, 1280.0f, 10.0f);
        scene.SetOccupancyGrid(&grid);
        for (int i = 0; i < kUnits; ++i) {
            auto unit = std::make_unique<tessel::Node>();
            unit->id = i;
            unit->SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0, 2.6f, 0), 1.0f));
            unit->clamped = unit->collidable = true;
            unit->SetWeight(static_cast<float>(i % 3));
            const int squad = i / (kUnits / kSquads), slot = i % (kUnits / kSquads);
            unit->SetPosition(math::Vector3(-900.0f + squad * 190.0f + (slot % 5) * 1.5f, 0.0f,
                                            -600.0f + squad * 120.0f + (slot / 5) * 1.5f));
            scene.AddNode(unit.get());
            units.push_back(std::move(unit));
        }
    }

    ~World()
    {
        for (auto& unit : units)
            scene.RemoveNode(unit.get());
        terrain.Unload();
        tessel::Singleton<tessel::ResourceManager>::Instance().SetDevice(nullptr);
    }

    // What the world does every frame after moving its objects.
    void Frame(float step)
    {
        grid.Clear();
        for (auto& unit : units) {
            unit->SetPosition(unit->GetPosition() + math::Vector3(step, 0.0f, 0.5f * step));
            grid.Insert(unit.get());
        }
        scene.ClampAllNodes();
        scene.ResolveCollisions();
    }
};

void BM_ClampAndCollide200Units(benchmark::State& state)
{
    World world;
    float step = 0.3f;
    int frames = 0;
    for (auto _ : state) {
        // March out and back so the squads stay on the ground.
        if (++frames % 400 == 0)
            step = -step;
        world.Frame(step);
    }
    state.SetLabel("goal: at most 0.5 ms per frame");
}
BENCHMARK(BM_ClampAndCollide200Units)->Unit(benchmark::kMillisecond);

}  // namespace
