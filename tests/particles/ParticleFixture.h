#pragma once
// A particle system over definitions a test writes: a scratch tree laid out as the programs see it (their
// folder two below the media folder), a fresh Lua state with the engine's script classes, a scene, and a flat
// ground the emitters can hit. The engine generator and the beams' flicker start from known seeds.
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Math/Random.h"
#include "core/Math/TriangleTreeBuilder.h"
#include "core/Renderer/CollisionGround.h"
#include "core/Renderer/LightningBeam.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "tests/script/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace particletest {

// The ground plane y = height over -1000..1000 in x and z, as a two-triangle tree.
class FlatGround : public tessel::CollisionGround {
public:
    explicit FlatGround(float height = 0.0f)
    {
        const math::Vector3 a(-1000, height, -1000), b(-1000, height, 1000), c(1000, height, 1000),
            d(1000, height, -1000);
        m_tree = math::TriangleTreeBuilder().Build({math::Triangle(a, b, c), math::Triangle(a, c, d)});
    }
    const math::TriangleTreeNode* GetTriangleTree() const override { return m_tree.get(); }

private:
    std::unique_ptr<math::TriangleTreeNode> m_tree;
};

// Every PS_ key: an emitter at rest that lives 10 s and emits one particle every 0.1 s, whose particles stand
// still, white and 1 x 1, for 1 s. A test's definition is this text followed by its own changes.
inline const char* const kPlainDefinition = R"(
PS_name = "plain"
PS_systemID = 0
PS_deathSystemID = MAXINT
PS_texRow, PS_texCol = 0, 0
PS_emitterType = 0
PS_emitSpawnMin, PS_emitSpawnMax, PS_emitSpawnRadius = Vector3(0, 0, 0), Vector3(0, 0, 0), 0
PS_emitCount, PS_emitRate = 1, 0.1
PS_emitterLifeTime, PS_emitterLiveForever = 10, false
PS_isCollidable, PS_isOrientedToVelocity = false, false
PS_lifeTimeMin, PS_lifeTImeMax = 1, 1
PS_force, PS_accelMin, PS_accelMax = Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)
PS_velocityMin, PS_velocityMax = Vector3(0, 0, 0), Vector3(0, 0, 0)
PS_speedMin, PS_speedMax = 1, 1
PS_rotateSpeedMin, PS_rotateSpeedMax = 0, 0
PS_colorMin, PS_colorMax = ColorRGBA(1, 1, 1, 1), ColorRGBA(1, 1, 1, 1)
PS_colorDT, PS_colorDTTime = ColorRGBA(0, 0, 0, 0), 0
PS_widthMin, PS_widthMax, PS_heightMin, PS_heightMax = 1, 1, 1, 1
PS_widthDT, PS_heightDT, PS_widthDTTime, PS_heightDTTime = 0, 0, 0, 0
)";

class ParticleTest : public testing::Test {
protected:
    void SetUp() override
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        lua.Close();
        lua.Init();
        tessel::RegisterEngineLuaBindings();
        char* cwd = getcwd(nullptr, 0);
        m_previousFolder = cwd != nullptr ? cwd : ".";
        free(cwd);
        tree.MakeDirectory("Bin/Test");
        ASSERT_EQ(chdir(tree.Path("Bin/Test").c_str()), 0);
        math::SeedRand(1);
        tessel::LightningBeam::SetFlickerSeed(tessel::LightningBeam::kFirstFlickerSeed);
        manager.SetScene(&scene);
    }
    void TearDown() override
    {
        manager.Unload();
        EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
    }

    // A definition: the plain one with the test's changes after it.
    static std::string Definition(const std::string& changes = "") { return kPlainDefinition + changes + "\n"; }

    // Writes the effects script listing one file per definition text, then starts the manager on it.
    void Start(const std::vector<std::string>& definitions)
    {
        std::string list = "ParticleTexture = \"Effects/particles.dds\"\nNumberOfSystems = " +
                           std::to_string(definitions.size()) + "\nParticleEffects = {\n";
        for (size_t i = 0; i < definitions.size(); ++i) {
            const std::string file = "effect" + std::to_string(i) + ".lua";
            tree.Write("Media/Effects/" + file, definitions[i]);
            list += "  \"" + file + "\",\n";
        }
        tree.Write("Media/Effects/Effects.lua", list + "}\n");
        manager.Init(nullptr);
    }

    // Spawns definition `index` at the position, moving along the direction, following neither.
    tessel::ParticleEmitter* Spawn(int index, const math::Vector3& position = math::Vector3(),
                                   const math::Vector3& direction = math::Vector3())
    {
        return manager.SpawnEmitter(index, &position, &direction, false, false);
    }
    // Runs `updates` manager updates of dt seconds each.
    void Run(int updates, float dt)
    {
        for (int i = 0; i < updates; ++i)
            manager.Update(dt, true);
    }
    int LiveParticles() const { return manager.LiveParticles().LiveCount(); }

    script_test::TempDir tree;
    tessel::Scene scene;  // before the manager, which takes its emitters out of the scene when it goes
    tessel::ParticleSystemManager manager;
    FlatGround ground;

private:
    std::string m_previousFolder;
};

}  // namespace particletest
