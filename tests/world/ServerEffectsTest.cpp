// The server's world runs its effects as the program does: on a renderer of the null device with no display,
// whose particle manager the registry takes at start-up. A projectile's emitter flies, meets the level's ground
// and records the hit (-1), then is retired and goes back to the pool. Each case runs in a fresh copy of the
// program, which boots as the server does.
#include "core/LuaEnv.h"
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"
#include "core/ResourceManager.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/null/NullBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reports what went wrong and leaves with the step's number.
void Require(bool held, int step, const char* what)
{
    if (held)
        return;
    std::fprintf(stderr, "step %d: %s\n", step, what);
    std::_Exit(10 + step);
}

void BootServerAndFire()
{
    Require(chdir((std::string(GM_RUN_DIR) + "/Bin/Server").c_str()) == 0, 0, "no run tree");
    // Kept by statics, as the program keeps them for its whole run.
    static tessel::DXRenderer* renderer =
        new tessel::DXRenderer(nullptr, 320, 240, false, std::make_unique<platform::gfx::NullBackend>());
    static tessel::Scene* scene = new tessel::Scene();
    static tessel::ScriptLoader* loader = new tessel::ScriptLoader();
    tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
    resources.SetMediaPath("../../media/");
    resources.SetRenderer(renderer);
    resources.SetDevice(renderer->GetDevice());
    Require(InitGameWorld(scene, *loader, renderer), 1, "the world did not start");
    ObjectManager& world = tessel::Singleton<ObjectManager>::Instance();
    tessel::ParticleSystemManager* particles = world.GetParticleSystemManager();
    Require(particles != nullptr && particles == renderer->GetParticleSystemManager(), 2,
            "the world does not use the renderer's particle manager");
    Require(particles->DefinitionCount() == 25, 3, "the effects were not read");

    static tessel::Terrain* terrain = new tessel::Terrain();
    const math::Vector3 a(-100, 0, -100), b(-100, 0, 100), c(100, 0, 100), d(100, 0, -100);
    terrain->SetTree(math::TriangleTreeBuilder().Build({math::Triangle(a, b, c), math::Triangle(a, c, d)}));
    static tessel::TerrainNode* ground = new tessel::TerrainNode(terrain);
    scene->SetTerrain(ground);

    // A flinger's spit (effect 9), thrown down and forward.
    tessel::ParticleEmitter* shot = world.SpawnEmitter(9, math::Vector3(0, 6, 0), math::Vector3(4, -12, 0));
    Require(shot != nullptr && shot->alive && shot->collidable, 4, "no live collidable emitter");
    for (int frame = 0; frame < 40 && !shot->HasHit(); ++frame)
        world.Update(1.0f / 30.0f);
    Require(shot->HasHit() && shot->GetHitId() == -1, 5, "the shot never met the ground");
    Require(shot->GetPosition().y < 0.01f && shot->GetPosition().x > 0.0f, 6, "the shot stopped off the ground");
    const math::Vector3 impact = shot->GetPosition();
    shot->Retire();  // as its projectile does on a hit
    world.Update(1.0f / 30.0f);
    Require(!shot->alive, 7, "the retired shot lives on");
    world.Update(1.0f / 30.0f);
    const auto slot = static_cast<uint16_t>(shot - &particles->GetEmitter(0));
    Require(!particles->LiveEmitters().IsLive(slot), 8, "the shot did not go back to the pool");
    // Its death effect, the sparks of effect 0, started where it ended: retired, it no longer collides, so it
    // took one more step from where it hit.
    bool sparks = false;
    for (uint16_t i = particles->LiveEmitters().First(); i != tessel::PoolIndexList::kNone;
         i = particles->LiveEmitters().Next(i)) {
        const tessel::ParticleEmitter& e = particles->GetEmitter(i);
        sparks = sparks || (e.definition == particles->GetDefinition(0) && math::DistBetweenVecs(e.GetPosition(), impact) < 1.0f);
    }
    Require(sparks, 9, "no sparks where the shot ended");
    scene->SetTerrain(nullptr);
    world.ClearAllObjects();
    tessel::Singleton<tessel::LuaEnv>::Instance().Close();  // nothing left holds a script reference
    std::fprintf(stderr, "the shot hit the ground\n");
    std::exit(0);
}

TEST(ServerEffects, AProjectileEmitterHitsTheGroundOnTheNullDevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh copy: nothing made before the boot
    EXPECT_EXIT(BootServerAndFire(), ::testing::ExitedWithCode(0), "the shot hit the ground");
}

}  // namespace
