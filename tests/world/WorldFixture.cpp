#include "WorldFixture.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EnergyUnit.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The program-wide pieces live as long as the process, as in the programs (never freed, so no
// exit-time destructor reaches a scene that is already gone).
struct Process {
    tessel::Scene* scene = new tessel::Scene();
    tessel::ScriptLoader* loader = new tessel::ScriptLoader();
    bool booted = false;
};

Process& TheProcess()
{
    static Process* process = new Process();
    return *process;
}

// The Lua state is a singleton that outlives the tests; closing it after the last one gives its memory back
// (the leak check would report it) once no object holding a script reference is left.
class CloseLuaAtExit : public ::testing::Environment {
public:
    void TearDown() override
    {
        tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
        tessel::Singleton<EventManager>::Instance().ClearEvents();
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (lua.IsInitialised())
            lua.Close();
    }
};

const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new CloseLuaAtExit);

}  // namespace

ProbeUnit::ProbeUnit(int objectClass, int type)
{
    m_class = objectClass;
    if (type != -1)
        m_type = type;
    SetMesh("probe");
    FillHealth();
}

void ProbeUnit::Update(float dt)
{
    BaseUnit::Update(dt);
    if (onUpdate)
        onUpdate(*this, dt);
}

void WorldFixture::SetUp()
{
    Process& process = TheProcess();
    // The server's folder of the source content: every relative path of the start-up resolves from it.
    ASSERT_EQ(chdir(GM_SOURCE_DIR "/content/Bin/Server"), 0);
    if (!process.booted) {
        EXPECT_TRUE(InitGameWorld(process.scene, *process.loader, nullptr));
        process.booted = true;
    } else {
        // Tests redefine scripts; every test starts from the content as shipped.
        EXPECT_TRUE(process.loader->LoadConfig("config.lua"));
    }
    World().ClearAllObjects();
    Events().ClearEvents();
    World().GetParticleSystemManager()->RecordSpawns(true);
    SetLocalPlayer(-1);
    for (int player = 0; player < ObjectManager::kPlayerSlots; ++player)
        World().TakeUnderAttack(player);
}

void WorldFixture::TearDown()
{
    World().ClearAllObjects();
    Events().ClearEvents();
    SetLocalPlayer(-1);
}

ObjectManager& WorldFixture::World()
{
    return tessel::Singleton<ObjectManager>::Instance();
}

EventManager& WorldFixture::Events()
{
    return tessel::Singleton<EventManager>::Instance();
}

tessel::Scene& WorldFixture::GetScene()
{
    return *TheProcess().scene;
}

int WorldFixture::Enum(const char* name)
{
    return tessel::GetLuaInt(name);
}

void WorldFixture::RunLua(const std::string& text)
{
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoString(text), 0) << text;
}

void WorldFixture::SetLocalPlayer(int player)
{
    World().SetLocalPlayer(player);
}

ProbeUnit* WorldFixture::AddUnit(const char* classGlobal, int player, const math::Vector3& position, int id,
                                 float engageRange)
{
    auto* unit = new ProbeUnit(Enum(classGlobal));
    unit->SetStatEngageRange(engageRange);
    return World().AdoptObject(unit, player, position, id) == -1 ? nullptr : unit;
}

HeroUnit* WorldFixture::AddHero(int player, const math::Vector3& position, int id)
{
    auto* hero = new HeroUnit();
    hero->SetMesh("hero");
    return World().AdoptObject(hero, player, position, id) == -1 ? nullptr : hero;
}

EnergyUnit* WorldFixture::AddCarrier(int player, const math::Vector3& position, float energyRange, int id)
{
    auto* carrier = new EnergyUnit();
    carrier->SetMesh("carrier");
    carrier->SetEnergyRange(energyRange);
    return World().AdoptObject(carrier, player, position, id) == -1 ? nullptr : carrier;
}

int WorldFixture::AddEnergyNode(int player, const math::Vector3& position, int id)
{
    return World().AddObject(Enum("ENERGY_NODE"), player, position, id);
}

void WorldFixture::Step(float dt)
{
    clock.StepSeconds(dt);
    World().Update(dt);
}
