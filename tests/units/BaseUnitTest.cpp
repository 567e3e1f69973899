// Speed control, turning, the melee attack and the death sequence of a unit.
#include "UnitsFixture.h"

#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <climits>
#include <cmath>
#include <limits>

using math::Vector3;

namespace {

class BaseUnitTest : public UnitsFixture {
protected:
    // Adds a unit with a maximum speed of 10 whose last step was 0.1 s. The speed and turning
    // calls take no time of their own and work with that step, so the expected values below depend
    // on this Update.
    ProbeUnit* Unit(int player = 0, const Vector3& at = Vector3())
    {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", player, at);
        unit->SetStatMaxSpeed(10.0f);
        unit->Update(0.1f);  // records dt = 0.1
        return unit;
    }
};

struct SpeedCase {
    const char* name;
    float acceleration, decceleration, start;
    int call;  // 0 Accelerate, 1 Deccelerate, 2 MatchSpeed(target)
    float target, expected;
};

// A rate of 0 means at once. Otherwise one call changes the speed by the rate times 0.1: from 8 at
// rate 50 it would reach 13 and is held at 10; matching 6 from 8 at rate 100 would fall to -2 and
// stops at 6. `target` matters to MatchSpeed alone.
const SpeedCase kSpeedCases[] = {
    {"instant acceleration", 0, 0, 0, 0, 0, 10},
    {"accelerates by dt x rate", 50, 0, 0, 0, 0, 5},
    {"acceleration is capped", 50, 0, 8, 0, 0, 10},
    {"a speed above the maximum ends at it", 50, 0, 12, 0, 0, 10},
    {"instant stop", 0, 0, 7, 1, 0, 0},
    {"deccelerates by dt x rate", 0, 20, 7, 1, 0, 5},
    {"decceleration floors at 0", 0, 100, 7, 1, 0, 0},
    {"matching from below never overshoots", 50, 0, 0, 2, 3, 3},
    {"matching from above never undershoots", 0, 100, 8, 2, 6, 6},
    {"matching steps by the rate", 10, 0, 0, 2, 3, 1},
};

TEST_F(BaseUnitTest, SpeedControlFollowsItsRates)
{
    for (const SpeedCase& c : kSpeedCases) {
        ProbeUnit* unit = Unit();
        unit->SetStatAcceleration(c.acceleration);
        unit->SetStatDecceleration(c.decceleration);
        unit->SetCurrentSpeed(c.start);
        if (c.call == 0)
            unit->Accelerate();
        else if (c.call == 1)
            unit->Deccelerate();
        else
            unit->MatchSpeed(c.target);
        EXPECT_NEAR(unit->GetCurrentSpeed(), c.expected, 1e-5f) << c.name;
    }
}

TEST_F(BaseUnitTest, TurningAnswersForDirectionsBehindAndSnapsOnOvershoot)
{
    ProbeUnit* unit = Unit();
    // At 1 rad per second and a step of 0.1 s, one call can turn 0.1 rad, ten times the small
    // angle asked for below.
    unit->SetStatRotationSpeed(1.0f);
    const Vector3 look = unit->GetAtVector();
    ASSERT_NEAR(look.z, 1.0f, 1e-6f);
    // Straight behind: no side to turn to, answered true without turning.
    EXPECT_TRUE(unit->RotateTowardsDir(Vector3(0, 0, -1)));
    EXPECT_NEAR(unit->GetAtVector().z, 1.0f, 1e-6f);
    // A small angle to the right: one step overshoots and snaps exactly onto the direction.
    EXPECT_TRUE(unit->RotateTowardsDir(Vector3(0.01f, 0, 1)));
    const Vector3 snapped = unit->GetAtVector();
    // The ratio keeps the length of the vector out of the check.
    EXPECT_NEAR(snapped.x / snapped.z, 0.01f, 1e-5f);
}

TEST_F(BaseUnitTest, TurningConvergesOnADirectionToTheLeft)
{
    ProbeUnit* unit = Unit();
    unit->SetStatRotationSpeed(2.0f);
    // Right is +x, so -x lies 90 degrees to the left; 0.2 rad per step needs ceil(1.5708 / 0.2) steps.
    const Vector3 left(-1, 0, 0);
    int steps = 0;
    // Seven steps leave 1.5708 - 1.4 = 0.17 rad, whose cosine of about 0.985 is still under the
    // limit; the eighth snaps onto the direction. The bound of 20 ends the loop if turning does
    // not converge.
    while (steps < 20 && math::Vector3DotProduct(unit->GetAtVector(), left) < 0.9999f) {
        unit->RotateTowardsDir(left);
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_TRUE(unit->RotateTowardsDir(left));
}

TEST_F(BaseUnitTest, AliveUnitsMoveAlongTheirLookAxis)
{
    ProbeUnit* unit = Unit(0, Vector3(1, 0, 1));
    unit->SetCurrentSpeed(4.0f);
    // From z = 1, a speed of 4 for 0.5 s leads to 3. Once the unit may not act, the same update
    // must leave it there.
    unit->Update(0.5f);
    EXPECT_NEAR(unit->GetPositionZ(), 3.0f, 1e-5f);
    unit->SetCanAct(false);
    unit->Update(0.5f);
    EXPECT_NEAR(unit->GetPositionZ(), 3.0f, 1e-5f);
}

// However a facing is given (a script's FaceToward, a created object's facing), the unit covers its speed times the
// time along the ground, never that scaled by the length of the vector it was handed.
struct FacingCase {
    const char* name;
    Vector3 facing;
    Vector3 expectedStep;  // after one second at speed 8
};

// The height is dropped first and the rest brought to length 8: (3, 0, -4) has length 5 and gives
// (4.8, 0, -6.4). The climbing case shows that the order matters: normalised with its height still
// in, (0, 6, -2) would cover about 2.5 instead of 8.
const FacingCase kFacingCases[] = {
    {"a long facing", Vector3(0, 0, 5), Vector3(0, 0, 8)},
    {"a short facing", Vector3(0.25f, 0, 0), Vector3(8, 0, 0)},
    {"a slanted facing", Vector3(3, 0, -4), Vector3(4.8f, 0, -6.4f)},
    {"a facing that climbs", Vector3(0, 6, -2), Vector3(0, 0, -8)},
};

TEST_F(BaseUnitTest, UnitsMoveAtTheirSpeedWhateverTheLengthOfTheirFacing)
{
    for (const FacingCase& c : kFacingCases) {
        // The same facing given three ways: as a direction, as a point to look at, and as that
        // point from a Lua script.
        for (int way = 0; way < 3; ++way) {
            ProbeUnit* unit = Unit(0, Vector3(1, 0, 1));
            if (way == 0)
                unit->SetFacing(c.facing);
            else if (way == 1)
                unit->FaceToward(unit->GetPosition() + c.facing);
            else
                RunLua("local o = GetObjMgr():AccessObject(" + std::to_string(unit->GetObjectID()) +
                       ") o:FaceToward(o:GetPosition() + Vector3(" + std::to_string(c.facing.x) + ", " +
                       std::to_string(c.facing.y) + ", " + std::to_string(c.facing.z) + "))");
            unit->SetCurrentSpeed(8.0f);
            unit->Update(1.0f);
            const Vector3 step = unit->GetPosition() - Vector3(1, 0, 1);
            EXPECT_NEAR(step.x, c.expectedStep.x, 1e-4f) << c.name << " way " << way;
            EXPECT_NEAR(step.y, c.expectedStep.y, 1e-4f) << c.name << " way " << way;
            EXPECT_NEAR(step.z, c.expectedStep.z, 1e-4f) << c.name << " way " << way;
            World().RemoveObject(unit->GetObjectID());
        }
    }
}

TEST_F(BaseUnitTest, ACreatedUnitsFacingIsAUnitVectorOnTheGround)
{
    const int id = World().AddObjectF(Enum("ROBOT_SCRAPPER"), 0, Vector3(), Vector3(0, 3, 9), -1);
    ASSERT_NE(id, -1);
    // Read from the render node's transform: the facing (0, 3, 9) must lose its climb and its
    // length and end as (0, 0, 1).
    const math::Vector3 look = World().AccessObject(id)->GetRenderNode()->GetTransform().GetLook();
    EXPECT_NEAR(look.x, 0.0f, 1e-6f);
    EXPECT_NEAR(look.y, 0.0f, 1e-6f);
    EXPECT_NEAR(look.z, 1.0f, 1e-6f);
}

TEST_F(BaseUnitTest, MeleeAttackPostsTheTargetsModifiedDamageOnTheAuthority)
{
    ProbeUnit* attacker = Unit(0);
    ProbeUnit* target = Unit(1, Vector3(2, 0, 0));
    attacker->SetStatAttackDamage(20);
    target->SetStatMeleeDamageModifier(0.55f);
    attacker->AttackObject(target->GetObjectID());
    // The attack itself just posts an event, with the target in a and the damage in b: 20 * 0.55 =
    // 11. Health changes when the event is delivered.
    ASSERT_EQ(Events().GetPostedEvents().size(), 1u);
    const Event& hit = Events().GetPostedEvents().front();
    EXPECT_EQ(hit.type, Enum("DAMAGE_OBJECT"));
    EXPECT_EQ(Event::ToInt(hit.a), target->GetObjectID());
    EXPECT_EQ(Event::ToInt(hit.b), 11);
}

// Scripts set attack damage and modifiers freely: whatever they set, the damage stays an int and the target's health
// stays within 0 and the int maximum; a damage that is not a number is refused.
struct ExtremeDamageCase {
    const char* name;
    int attackDamage;
    float modifier;
    bool posted;
    int healthAfter;  // the target starts at 100
};

const float kHuge = 1e30f;
const float kInfinity = std::numeric_limits<float>::infinity();

// The values sit where plain arithmetic breaks: 10 * 1e30 is a finite float far outside int, whose
// direct conversion is undefined; INT_MAX doubled does not fit; 100 minus INT_MIN overflows;
// infinity times 0 is not a number. Healing by negative damage may pass the target's maximum of
// 100, unlike SetCurrentHealth.
const ExtremeDamageCase kExtremeDamageCases[] = {
    {"a huge modifier kills", 10, kHuge, true, 0},
    {"an infinite modifier kills", 10, kInfinity, true, 0},
    {"the largest attack doubled kills", INT_MAX, 2.0f, true, 0},
    {"a huge negative modifier heals to the int maximum", 10, -kHuge, true, INT_MAX},
    {"an infinitely negative modifier heals to the int maximum", 10, -kInfinity, true, INT_MAX},
    {"the most negative attack heals to the int maximum", INT_MIN, 1.0f, true, INT_MAX},
    {"a modifier that is not a number deals nothing", 10, std::numeric_limits<float>::quiet_NaN(), false, 100},
    {"infinity times no attack is refused", 0, kInfinity, false, 100},
};

TEST_F(BaseUnitTest, ExtremeDamageStaysInRange)
{
    for (const ExtremeDamageCase& c : kExtremeDamageCases) {
        // Starts from an empty queue, so that the count below belongs to this case alone.
        Events().ClearEvents();
        ProbeUnit* attacker = Unit(0);
        ProbeUnit* target = Unit(1, Vector3(2, 0, 0));
        target->SetStatMaxHealth(100);
        target->SetCurrentHealth(100);
        attacker->SetStatAttackDamage(c.attackDamage);
        target->SetStatMeleeDamageModifier(c.modifier);
        attacker->AttackObject(target->GetObjectID());
        // Counted before Update, which delivers the hit and so changes the health checked after
        // it.
        EXPECT_EQ(Events().GetPostedEvents().size(), c.posted ? 1u : 0u) << c.name;
        Events().Update();
        EXPECT_EQ(target->GetCurrentHealth(), c.healthAfter) << c.name;
        World().ClearAllObjects();
    }
}

TEST_F(BaseUnitTest, ClientAttackOnlyPlaysTheAttackAnimation)
{
    ProbeUnit* attacker = Unit(0);
    ProbeUnit* target = Unit(1, Vector3(2, 0, 0));
    // Setting a local player is what separates this from the authority test above: the attack
    // animates but posts no damage.
    SetLocalPlayer(0);
    attacker->AttackObject(target->GetObjectID());
    EXPECT_TRUE(Events().GetPostedEvents().empty());
    EXPECT_EQ(attacker->GetAnimation(), 2);
}

TEST_F(BaseUnitTest, HealthIsCappedAtTheMaximum)
{
    ProbeUnit* unit = Unit();
    // The maximum goes in first, since the cap is measured against it.
    unit->SetStatMaxHealth(100);
    unit->SetCurrentHealth(250);
    EXPECT_EQ(unit->GetCurrentHealth(), 100);
    unit->SetCurrentHealth(-4);
    EXPECT_EQ(unit->GetCurrentHealth(), 0);
}

TEST_F(BaseUnitTest, TheDeadLeaveAfterTheWholeSecondsOfTheDeathDuration)
{
    // The fraction is dropped, so 3.7 counts as 3 and 3.01 s is enough; were it kept, nothing
    // would be posted by then.
    RunLua("DEATH_DURATION = 3.7");
    ProbeUnit* unit = Unit(1, Vector3(4, 0, 4));
    // The id is taken now because the last check comes after the unit has left the world.
    const int id = unit->GetObjectID();
    unit->Destroy();
    EXPECT_FALSE(unit->IsAlive());
    clock.StepSeconds(3.0);
    // A step of 0 shows that the clock measures the time since death, not the sum of the update
    // steps.
    unit->Update(0.0f);
    EXPECT_TRUE(Events().GetPostedEvents().empty());  // 3.0 is not more than 3
    clock.StepSeconds(0.01);
    unit->Update(0.0f);
    ASSERT_EQ(Events().GetPostedEvents().size(), 2u);
    const Event& cells = Events().GetPostedEvents()[0];
    EXPECT_EQ(cells.type, Enum("SPAWN_POWER_CELLS"));
    EXPECT_EQ(Event::ToInt(cells.a), 0);  // no cells still spawns an empty one
    EXPECT_EQ(Event::ToInt(cells.c), 1);
    EXPECT_EQ(Events().GetPostedEvents()[1].type, Enum("FINISH_OFF_OBJECT"));
    // Posting alone does not remove the unit; delivering the events does.
    Events().Update();
    EXPECT_FALSE(World().ObjectExists(id));
}

}  // namespace
