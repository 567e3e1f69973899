// The client's side of a unit: animation rules of a skinned unit and the death effects.
#include "UnitsFixture.h"

#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"

using math::Vector3;

namespace {

class ClientUnitTest : public UnitsFixture {
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        SetLocalPlayer(0);
        unit = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(2, 0, 3));
        controller = new tessel::AnimatedMeshInstance();
        unit->SetAnimationController(controller);
    }
    ProbeUnit* unit = nullptr;
    tessel::AnimatedMeshInstance* controller = nullptr;
};

struct AnimationCase {
    const char* name;
    int playing;
    float speed;
    double played;  // seconds the animation has played (periods are 1 s)
    int expected;
};

const AnimationCase kAnimationCases[] = {
    {"idle stays idle while standing", 0, 0.05f, 0.0, 0},
    {"idle walks once moving", 0, 0.1f, 0.0, 1},
    {"idle walks when backing", 0, -0.2f, 0.0, 1},
    {"walking stops at the threshold", 1, 0.1f, 0.0, 0},
    {"walking goes on above it", 1, 0.5f, 0.0, 1},
    {"an attack plays out", 2, 0.0f, 0.5, 2},
    {"a finished attack returns to idle", 2, 0.0f, 0.95, 0},
};

TEST_F(ClientUnitTest, AnimationFollowsSpeedAndAttacks)
{
    for (const AnimationCase& c : kAnimationCases) {
        unit->PlayAnimation(c.playing);
        controller->Update(c.played);
        unit->SetCurrentSpeed(c.speed);
        unit->UpdateAnimation(0.01f);
        EXPECT_EQ(controller->CurrentAnimation(), c.expected) << c.name;
        EXPECT_EQ(unit->GetAnimation(), c.expected) << c.name;
    }
}

TEST_F(ClientUnitTest, AFinishedDeathHoldsItsLastPose)
{
    unit->PlayAnimation(3);
    controller->Update(0.95);
    const double time = controller->CurrentTime();
    unit->UpdateAnimation(0.5f);
    EXPECT_EQ(controller->CurrentTime(), time);
    EXPECT_EQ(controller->CurrentAnimation(), 3);
}

// Units and heroes share one rule for a finished animation: done with 0.1 s of the period left, so an attack or a
// cast gives way, and a death pose is held, in time for the last frame.
struct FinishCase {
    const char* name;
    int playing;
    double played;
    int expectedAnimation;
    bool advances;
};

const FinishCase kFinishCases[] = {
    {"an attack or cast well before its end plays on", 2, 0.85, 2, true},
    {"an attack or cast within 0.1 s of its end gives way", 2, 0.95, 0, true},
    {"a death well before its end plays on", 3, 0.85, 3, true},
    {"a death within 0.1 s of its end holds its pose", 3, 0.95, 3, false},
};

TEST_F(ClientUnitTest, UnitsAndHeroesFinishAnAnimationWithTheSameSlack)
{
    for (const char* type : {"", "ROBOT_QUADE"}) {
        for (const FinishCase& c : kFinishCases) {
            BaseUnit* subject = *type ? AddTyped(type, 1, Vector3()) : unit;
            ASSERT_NE(subject, nullptr) << type;
            auto* animation = new tessel::AnimatedMeshInstance();
            subject->SetAnimationController(animation);
            subject->PlayAnimation(c.playing);
            animation->Update(c.played);
            const double before = animation->CurrentTime();
            subject->UpdateAnimation(0.01f);
            EXPECT_EQ(animation->CurrentAnimation(), c.expectedAnimation) << type << ": " << c.name;
            EXPECT_EQ(animation->CurrentTime() != before, c.advances) << type << ": " << c.name;
        }
    }
}

TEST_F(ClientUnitTest, DeathBleedsPlaysTheDeathAndItsSounds)
{
    RunLua("log = {}\n"
           "SFX_BLOODSPRAY1 = 40 SFX_BLOODSPRAY8 = 47\n"
           "function emit3D(id, pos, vel) log[#log + 1] = 'emit3D ' .. tostring(id >= 40 and id <= 47) end\n"
           "function PlayUnitDeathSound(t) log[#log + 1] = 'death ' .. t end\n");
    unit->SetObjectType(6);
    unit->Destroy();
    EXPECT_FALSE(unit->IsAlive());
    EXPECT_EQ(unit->GetAnimation(), 3);
    EXPECT_EQ(LuaLog(), (std::vector<std::string>{"emit3D true", "death 6"}));
    EXPECT_TRUE(Events().GetPostedEvents().empty());
    tessel::ParticleEmitter* blood = unit->GetBloodEmitter();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->systemId, 17);  // the blood effect's definition
    EXPECT_EQ(blood->followedPosition, &unit->GetSpinePosition());
    // The unit leaves (a snapshot says so): the blood stops reading it.
    World().RemoveObject(unit->GetObjectID());
    EXPECT_EQ(blood->followedPosition, nullptr);
    Step(0.1f);
}

// A skeleton without a spine bone: the blood comes from the unit, never from the origin, and follows the unit while
// it lies dying.
TEST_F(ClientUnitTest, BloodWithoutASpineBoneComesFromTheUnit)
{
    unit->Destroy();
    ASSERT_NE(unit->GetBloodEmitter(), nullptr);
    EXPECT_EQ(unit->GetSpinePosition(), Vector3(2, 0, 3));
    EXPECT_EQ(unit->GetBloodEmitter()->GetPosition(), Vector3(2, 0, 3));
    unit->SetNodePosition(Vector3(8, 0, -4));
    unit->Update(0.1f);
    EXPECT_EQ(unit->GetSpinePosition(), Vector3(8, 0, -4));
}

TEST_F(ClientUnitTest, ABrokenDeathSoundIsReportedAndTheDeathGoesOn)
{
    RunLua("SFX_BLOODSPRAY1 = 40 SFX_BLOODSPRAY8 = 47\n"
           "function emit3D() error('no mixer') end\n"
           "PlayUnitDeathSound = nil\n");
    unit->Destroy();
    EXPECT_EQ(unit->GetAnimation(), 3);
    // A client never removes a unit itself: snapshots do.
    clock.StepSeconds(60.0);
    Step(0.1f);
    EXPECT_TRUE(World().ObjectExists(unit->GetObjectID()));
}

}  // namespace
