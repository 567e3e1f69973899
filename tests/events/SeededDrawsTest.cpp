// The world's random picks come from the engine generator, so a test that seeds it sees the same picks every time.
#include "EventsFixture.h"

#include "core/LuaLookup.h"
#include "core/Math/Random.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <functional>
#include <vector>

using math::Vector3;

namespace {

// Each helper makes one random pick and returns it, then clears the world so that the next call
// starts without leftover objects.
class SeededDrawsTest : public EventsFixture {
public:
    int FountainSound()
    {
        RunLua("SFX_MAGICALFOUNTAIN1, SFX_MAGICALFOUNTAIN4 = 40, 43");
        const int id = AddEnergyNode(0, Vector3());
        // The node picks its sound in its first update, not on creation, so it has to be stepped
        // before the sound is read.
        Step(0.1f);
        const int sound = static_cast<EnergyNode*>(World().AccessObject(id))->GetFountainSound();
        World().ClearAllObjects();
        return sound;
    }
    int BloodSound()
    {
        // The replaced emit3D keeps the id in a Lua global, which can still be read after the unit
        // and the world's objects are gone.
        RunLua("SFX_BLOODSPRAY1, SFX_BLOODSPRAY8 = 60, 67\n"
               "function emit3D(id) bloodSound = id end");
        SetLocalPlayer(0);
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 1, Vector3());
        unit->SetAnimationController(new tessel::AnimatedMeshInstance());
        unit->Destroy();
        World().ClearAllObjects();
        SetLocalPlayer(-1);
        return tessel::GetLuaInt("bloodSound");
    }
};

struct DrawCase {
    const char* name;
    int (SeededDrawsTest::*draw)();
};

const DrawCase kDraws[] = {
    {"an energy node's fountain sound", &SeededDrawsTest::FountainSound},
    {"a dying unit's blood sound", &SeededDrawsTest::BloodSound},
};

TEST_F(SeededDrawsTest, ASeededGeneratorGivesTheSamePicksAgain)
{
    const std::vector<std::uint32_t> seeds{1, 2, 3, 5, 8, 13, 21, 34};
    for (const DrawCase& c : kDraws) {
        std::vector<int> first;
        for (std::uint32_t seed : seeds) {
            // Seeding before each draw ties a pick to its own seed, however many numbers the
            // earlier draws used up. With four fountain sounds drawn evenly, one pick would match
            // by chance one time in four, eight in a row only once in 65,536.
            math::SeedRand(seed);
            first.push_back((this->*c.draw)());
        }
        std::vector<int> again;
        for (std::uint32_t seed : seeds) {
            math::SeedRand(seed);
            again.push_back((this->*c.draw)());
        }
        EXPECT_EQ(first, again) << c.name;
    }
}

}  // namespace
