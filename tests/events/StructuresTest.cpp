// Energy nodes change colour and heal when they change hands; main bases raise their alarm;
// power cells spin, glow on clients and go away once inactive.
#include "EventsFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/MainBase.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"

#include <cmath>

using math::Vector3;

namespace {

class StructuresTest : public EventsFixture {
protected:
    // The systems spawned since the last call.
    std::vector<int> NewSystems()
    {
        // m_seen is the list's length at the last call, so this relies on the list only growing.
        // With 2 seen and 4 present, entries 2 and 3 are returned.
        const std::vector<int>& all = World().GetParticleSystemManager()->SpawnedSystems();
        std::vector<int> fresh(all.begin() + static_cast<long>(m_seen), all.end());
        m_seen = all.size();
        return fresh;
    }
    void SetUp() override
    {
        EventsFixture::SetUp();
        // Anything the base set-up spawned is dropped, so that a test's first call reports its own
        // systems only.
        NewSystems();
    }

private:
    std::size_t m_seen = 0;
};

TEST_F(StructuresTest, ANeutralNodeMakesItsFountainOnce)
{
    const int id = AddEnergyNode(-1, Vector3(10, 0, 0));
    Step(0.1f);
    Step(0.1f);
    // Two updates but one system: the second update must not make the fountain again.
    EXPECT_EQ(NewSystems(), (std::vector<int>{2}));
    auto* node = static_cast<EnergyNode*>(World().AccessObject(id));
    ASSERT_NE(node->GetEmitter(), nullptr);
    EXPECT_FLOAT_EQ(node->GetEmitter()->GetPosition().y, tessel::GetLuaFloat("ENERGY_EMITTER_OFFSET"));
}

TEST_F(StructuresTest, TheFountainSoundIsPickedFromItsFamilyAndStartedOnce)
{
    RunLua("SFX_MAGICALFOUNTAIN1, SFX_MAGICALFOUNTAIN4 = 40, 43");
    const int id = AddEnergyNode(0, Vector3());
    auto* node = static_cast<EnergyNode*>(World().AccessObject(id));
    // The sound stays -1 until the first update picks one between the two Lua bounds, here 40 to
    // 43.
    EXPECT_EQ(node->GetFountainSound(), -1);
    Step(0.1f);
    const int sound = node->GetFountainSound();
    EXPECT_GE(sound, 40);
    EXPECT_LE(sound, 43);
    node->SetPlayerID(1);
    Step(0.1f);
    EXPECT_EQ(node->GetFountainSound(), sound);  // a new owner changes the colour, not the sound

    // Without the lower bound there is no family to pick from, so a new node stays at -1 even
    // after its update.
    RunLua("SFX_MAGICALFOUNTAIN1 = nil");
    const int silent = AddEnergyNode(0, Vector3(30, 0, 0));
    Step(0.1f);
    EXPECT_EQ(static_cast<EnergyNode*>(World().AccessObject(silent))->GetFountainSound(), -1);
}

TEST_F(StructuresTest, ANodeThatChangesOwnerChangesColourAndHeals)
{
    const int id = AddEnergyNode(0, Vector3());
    auto* node = static_cast<EnergyNode*>(World().AccessObject(id));
    Step(0.1f);
    // The first update makes the fountain, then remakes it for the owner the node starts with.
    ASSERT_EQ(NewSystems(), (std::vector<int>{3, 3}));
    tessel::ParticleEmitter* first = node->GetEmitter();
    Post("DAMAGE_OBJECT", V(id), V(100), Fill());
    Events().ProcessEvents();
    // Reading the flag clears it. Taking it here means that the false expected further down proves
    // that healing does not raise it again.
    node->TakeDamagedFlag();
    ASSERT_LT(node->GetCurrentHealth(), node->GetStatMaxHealth());

    node->SetPlayerID(1);  // taken over
    Step(0.1f);
    EXPECT_EQ(NewSystems(), (std::vector<int>{4}));
    // The old emitter is marked dead and a different one takes its place; the node does not
    // recolour the one it has.
    EXPECT_FALSE(first->alive);
    EXPECT_NE(node->GetEmitter(), first);
    EXPECT_EQ(node->GetCurrentHealth(), node->GetStatMaxHealth());
    EXPECT_FALSE(node->TakeDamagedFlag());
    EXPECT_TRUE(World().ObjectAlive(id));
}

TEST_F(StructuresTest, ADestroyedNodeTurnsNeutralAndStays)
{
    const int id = AddEnergyNode(1, Vector3());
    Step(0.1f);
    NewSystems();
    const int health = World().AccessObject(id)->GetCurrentHealth();
    // The damage equals the whole health, which would finish off an ordinary object. The node goes
    // to owner -1 with its health restored instead.
    Post("DAMAGE_OBJECT", V(id), V(health), Fill());
    Tick(0.1f);
    EXPECT_TRUE(World().ObjectExists(id));
    EXPECT_EQ(World().GetObjectPlayerID(id), -1);
    EXPECT_EQ(NewSystems(), (std::vector<int>{2}));
    EXPECT_EQ(World().AccessObject(id)->GetCurrentHealth(), health);
    // Existing and being alive are separate answers: the neutral node is still in the world at
    // full health, yet it does not count as alive.
    EXPECT_FALSE(World().ObjectAlive(id));
}

TEST_F(StructuresTest, ABaseRaisesItsAlarmEvenAtZeroHealth)
{
    const int id = World().AddObject(Enum("ZOMBIE_BASE"), 1, Vector3(), -1);
    auto* base = static_cast<MainBase*>(World().AccessObject(id));
    // Calling the base directly, without the event queue, leaves it in place at zero health for
    // the checks below.
    base->TakeDamage(base->GetCurrentHealth());
    EXPECT_TRUE(base->TakeUnderAttack());
    // TakeUnderAttack reads and clears the alarm, so a second call without new damage gives false.
    EXPECT_FALSE(base->TakeUnderAttack());
    // At zero health the hit is refused, but the alarm is still raised; the two results must not
    // be tied together.
    EXPECT_FALSE(base->TakeDamage(10));
    EXPECT_TRUE(base->TakeUnderAttack());
}

TEST_F(StructuresTest, PowerCellsGlowOnClientsByOwner)
{
    struct Case {
        int player;
        int system;
    };
    SetLocalPlayer(0);
    // With local player 0, only that player's own cell gets system 5. The other player's cell and
    // the unowned one (-1) both get 6.
    for (const Case c : {Case{0, 5}, Case{1, 6}, Case{-1, 6}}) {
        World().SpawnPowerCell(1, 0, 0, 0, c.player, -1);
        EXPECT_EQ(NewSystems(), (std::vector<int>{c.system})) << c.player;
    }
    // With no local player there is nobody to show the glow to, so no system is spawned.
    SetLocalPlayer(-1);
    World().SpawnPowerCell(1, 0, 0, 0, 0, -1);
    EXPECT_TRUE(NewSystems().empty());
}

TEST_F(StructuresTest, APowerCellSpinsByItsRate)
{
    const int id = World().SpawnPowerCell(1, 0, 0, 0, 0, -1);
    const math::Vector3 before = World().AccessObject(id)->GetRenderNode()->GetTransform().GetLook();
    Step(0.25f);
    const math::Vector3 after = World().AccessObject(id)->GetRenderNode()->GetTransform().GetLook();
    // The clamp keeps rounding from pushing the dot product past 1, where acos gives NaN. As acos
    // ends at pi, a quarter-second step can measure rates up to about 12.5 radians a second.
    const float turned = std::acos(math::Clamp(math::Vector3DotProduct(before, after), -1.0f, 1.0f));
    EXPECT_NEAR(turned, 0.25f * static_cast<PowerCell*>(World().AccessObject(id))->GetRotationSpeed(), 1e-3f);
}

TEST_F(StructuresTest, AnInactiveCellIsFinishedOffOnBothSides)
{
    // The removal is run once without a local player and once as player 0; the world must end up
    // without cells both times.
    for (int side : {-1, 0}) {
        SetLocalPlayer(side);
        const int id = World().SpawnPowerCell(1, 0, 0, 0, 0, -1);
        World().AccessObject(id)->Destroy();
        Tick(0.1f);  // the cell asks for its removal
        Tick(0.1f);  // and the side's queue carries it out
        EXPECT_FALSE(World().ObjectExists(id)) << "side " << side;
        EXPECT_TRUE(World().GetPowerCells().empty());
    }
    World().GetDestroyedIds().clear();
    EXPECT_TRUE(sink.sent.empty());
}

}  // namespace
