// One frame of skeletal animation for a crowd: 200 animated instances of a 20-bone biped, each with its own mesh
// copy as the game loads them, a quarter of them in the middle of a cross-fade, all advanced by one 60 Hz step.
// Goal: at most 1 ms per update of all 200 on one core.
#include "Catalogue.h"
#include "Rigs.h"
#include "XFileWriter.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/ResourceManager.h"
#include "platform/gfx/Device.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kInstances = 200;

// The biped with three more bones (a tail of antenna segments) makes 20.
std::string WriteTwentyBoneRig()
{
    meshgen::Model model;
    model.fileName = "bench_rig.x";
    model.skeleton = meshgen::BipedSkeleton(meshgen::BipedShape());
    int parent = model.skeleton.Find("head");
    for (int i = 0; i < 3; ++i)
        parent = model.skeleton.Add("antenna" + std::to_string(i), parent, math::Vector3(0, 0.2f, 0));
    model.clips = meshgen::BipedClips(model.skeleton, meshgen::Gait::Machine, meshgen::Strike::Punch);
    for (int bone = 0; bone < static_cast<int>(model.skeleton.Bones().size()); ++bone) {
        model.surface.Bind(bone);
        model.surface.Box(meshgen::Place(model.skeleton.RestPosition(bone), math::Vector3(0.2f, 0.2f, 0.2f)));
    }
    char name[] = "/tmp/gm_bench_rig_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    std::string error;
    meshgen::WriteXFileTo(model, name, error);
    return name;
}

void UpdateCrowd(benchmark::State& state)
{
    const std::string path = WriteTwentyBoneRig();
    auto device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr,
                                                platform::gfx::PresentParams());
    tessel::ResourceManager manager;
    manager.SetDevice(device.get());
    std::vector<std::unique_ptr<tessel::AnimatedMeshInstance>> crowd;
    for (int i = 0; i < kInstances; ++i) {
        auto* mesh = manager.Get<tessel::AnimatedMesh>(path, false);
        auto instance = std::make_unique<tessel::AnimatedMeshInstance>();
        if (mesh == nullptr || !instance->Init(mesh)) {
            state.SkipWithError("the rig does not load");
            return;
        }
        instance->PlayAnimation(i % 2);
        instance->Update(0.01 * i);
        if (i % 4 == 0)
            instance->BlendToAnimation(1 - i % 2, 1e6);  // a fade that stays half way for the whole run
        crowd.push_back(std::move(instance));
    }
    const uint32_t bones = crowd.front()->NumBones();
    for (auto _ : state) {
        for (auto& instance : crowd)
            instance->Update(1.0 / 60.0);
        benchmark::DoNotOptimize(crowd.back()->GetBoneMatrices());
    }
    state.SetLabel(std::to_string(kInstances) + " instances of " + std::to_string(bones) +
                   " bones; goal: at most 1 ms per update");
    crowd.clear();
    manager.ReleaseAll();
    std::remove(path.c_str());
}
BENCHMARK(UpdateCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
