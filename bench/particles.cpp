// One frame of the particle system with 2,000 live particles on the null device: the update of the emitter
// and every particle, then the batching of them all into the dynamic vertex buffer (six vertices each, four
// batches, one draw per batch) through the content's "ParticleBillboard" effect. The effect is the bench's own
// definition: 100 particles a frame that live 20 frames, drifting, falling, fading and growing.
// Goal (issue 22): at most 1 ms per frame.
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/null/NullBackend.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// With 1/60 s steps a particle is 0.317 s old after 19 steps and 0.333 s after 20, so a lifetime
// of 0.325 ends on the 20th with half a step to spare for rounding. Equal minimum and maximum keep
// the count steady at 100 x 20 = 2,000.
const char* const kDrift = R"(
PS_name, PS_systemID, PS_deathSystemID, PS_texRow, PS_texCol = "drift", 0, MAXINT, 0, 0
PS_emitterType, PS_emitSpawnMin, PS_emitSpawnMax, PS_emitSpawnRadius = 6, Vector3(0, 0, 0), Vector3(0, 0, 0), 2
PS_emitCount, PS_emitRate, PS_emitterLifeTime, PS_emitterLiveForever = 100, 0, 1, true
PS_isCollidable, PS_isOrientedToVelocity = false, false
PS_lifeTimeMin, PS_lifeTImeMax = 0.325, 0.325
PS_force, PS_accelMin, PS_accelMax = Vector3(0, -9.8, 0), Vector3(-1, 0, -1), Vector3(1, 2, 1)
PS_velocityMin, PS_velocityMax, PS_speedMin, PS_speedMax = Vector3(-1, 1, -1), Vector3(1, 3, 1), 1, 2
PS_rotateSpeedMin, PS_rotateSpeedMax = -3, 3
PS_colorMin, PS_colorMax = ColorRGBA(0.5, 0.5, 0.5, 1), ColorRGBA(1, 1, 1, 1)
PS_colorDT, PS_colorDTTime = ColorRGBA(0, -1, -1, -2), 0.1
PS_widthMin, PS_widthMax, PS_heightMin, PS_heightMax = 0.3, 0.6, 0.3, 0.6
PS_widthDT, PS_heightDT, PS_widthDTTime, PS_heightDTTime = 1, 1, 0, 0
)";

// Sets up a scratch run tree, a renderer on the null backend and one emitter, and takes it all
// down again. The particle manager is obtained from the renderer and held as a plain pointer, so
// it must not be used after the renderer is reset.
struct Frame {
    fs::path scratch;
    std::unique_ptr<tessel::DXRenderer> renderer;
    tessel::Scene scene;
    tessel::ParticleSystemManager* particles = nullptr;

    Frame()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/gm-particles-bench-XXXXXX";
        scratch = mkdtemp(pattern);
        fs::create_directories(scratch / "Bin/Bench");
        fs::create_directories(scratch / "Media/Effects");
        // GM_RUN_DIR has to be absolute: a relative link target would be resolved from the scratch
        // directory, not from where the bench was started.
        fs::create_directory_symlink(fs::path(GM_RUN_DIR) / "Shaders", scratch / "Shaders");
        // The temporary streams close at the end of their statements, so both scripts are complete
        // on disk before InitEffects.
        std::ofstream(scratch / "Media/Effects/Effects.lua")
            << "ParticleTexture = 'Effects/particles.dds'\nParticleEffects = { 'drift.lua' }\n";
        std::ofstream(scratch / "Media/Effects/drift.lua") << kDrift;
        // Two levels down, so that ../../ leads to the scratch tree's Media and Shaders.
        fs::current_path(scratch / "Bin/Bench");

        renderer = std::make_unique<tessel::DXRenderer>(nullptr, 800, 600, false,
                                                        std::make_unique<platform::gfx::NullBackend>());
        tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
        resources.SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
        resources.SetRenderer(renderer.get());
        resources.SetDevice(renderer->GetDevice());
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        // The Lua environment is a singleton that outlives a Frame, and the benchmark library may
        // call the function several times. Each Frame therefore starts a new state, and the
        // bindings are registered after Init and before the effects are set up.
        lua.Close();
        lua.Init();
        tessel::RegisterEngineLuaBindings();
        renderer->InitEffects(&scene);
        particles = renderer->GetParticleSystemManager();
        const math::Vector3 origin;
        particles->SpawnEmitter(0, &origin, nullptr, false, false);
        // 60 steps are three lifetimes of 20, so the count has levelled off before timing begins.
        for (int i = 0; i < 60; ++i)  // to the steady state
            Run();
    }

    ~Frame()
    {
        particles->Unload();
        tessel::Singleton<tessel::ResourceManager>::Instance().ReleaseAll();
        // Reset by hand because members are destroyed in reverse order, which would end the scene
        // before the renderer that was given it.
        renderer.reset();
        std::error_code ignored;
        // Removes the Shaders link itself and not the directory it points to; the error code keeps
        // a failed removal from throwing out of the destructor.
        fs::remove_all(scratch, ignored);
    }

    // Used for both the warm-up and the timed loop, so both advance by the same step; drawing has
    // to sit between BeginScene and EndScene.
    void Run()
    {
        particles->Update(kFrame, true);
        platform::gfx::Device& device = *renderer->GetDevice();
        device.BeginScene();
        particles->Render();
        device.EndScene();
    }
};

void BM_UpdateAndBatch2000Particles(benchmark::State& state)
{
    Frame frame;
    if (frame.particles == nullptr || frame.particles->GetEffect() == nullptr || !frame.particles->HasDeviceObjects()) {
        state.SkipWithError("the particle effect or its buffer could not be made");
        return;
    }
    for (auto _ : state)
        frame.Run();
    // Read after the loop, so the report shows whether the run really held about 2,000 particles.
    state.counters["live particles"] = frame.particles->LiveParticles().LiveCount();
    state.SetLabel("goal: at most 1 ms per frame");
}
BENCHMARK(BM_UpdateAndBatch2000Particles)->Unit(benchmark::kMillisecond);

}  // namespace
