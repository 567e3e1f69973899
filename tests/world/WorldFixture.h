#pragma once
// A headless game world for tests: the real bootstrap over the server's content (bindings,
// enumerations, tuning, initialisers) once per process, a fresh registry per test on the
// authority side, a scene without drawing, and a clock the test steps exactly.
#include "core/Math/Vector3.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gravelmarch/Game/BaseUnit.h"

class EnergyUnit;
class EventManager;
class HeroUnit;
class ObjectManager;

namespace tessel {
class Scene;
}

// A unit whose class is chosen by the test and whose update runs the test's code.
class ProbeUnit : public BaseUnit {
public:
    ProbeUnit(int objectClass, int type = -1);
    void Update(float dt) override;

    std::function<void(ProbeUnit&, float)> onUpdate;
};

class WorldFixture : public ::testing::Test {
public:
    // The value of a Lua global as the code reads an enumeration.
    static int Enum(const char* name);

protected:
    void SetUp() override;
    void TearDown() override;

    ObjectManager& World();
    EventManager& Events();
    tessel::Scene& GetScene();
    // Runs Lua text; the test fails with Lua's message when it does not run.
    void RunLua(const std::string& text);
    // Switches to a client's side (player 0 or 1), or back to the authority with -1.
    void SetLocalPlayer(int player);

    ProbeUnit* AddUnit(const char* classGlobal, int player, const math::Vector3& position, int id = -1,
                       float engageRange = 0.0f);
    HeroUnit* AddHero(int player, const math::Vector3& position, int id = -1);
    EnergyUnit* AddCarrier(int player, const math::Vector3& position, float energyRange, int id = -1);
    // An energy node made by the registry from its Lua initialiser; returns its id.
    int AddEnergyNode(int player, const math::Vector3& position, int id = -1);

    // Advances the clock by dt and runs one frame of the world.
    void Step(float dt);

    platform::ManualClock clock;
};
