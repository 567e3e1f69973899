// Slow and haste change a unit's speeds for their duration and give them back.
#include "UnitsFixture.h"

#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/StatusHaste.h"
#include "gravelmarch/Game/StatusManager.h"

using math::Vector3;

namespace {

// The helpers move the clock and the status manager but not the world, so a speed that changes
// here was changed by a status and not by a unit's own behaviour.
class StatusTest : public UnitsFixture {
protected:
    // The speeds are set before a status is applied, so 10 and 20 are the values it saves and must
    // give back. A slow then shows as 1 and 2, a haste as 30 and 60.
    ProbeUnit* Unit()
    {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 0, Vector3(3, 0, 4));
        unit->SetStatMaxSpeed(10.0f);
        unit->SetStatAcceleration(20.0f);
        return unit;
    }
    void Advance(double seconds)
    {
        // The clock moves first so that Update judges each status by the new time.
        clock.StepSeconds(seconds);
        Statuses().Update();
    }
    int Slow() { return Enum("STATUS_SLOW"); }
    int Haste() { return Enum("STATUS_HASTE"); }
};

TEST_F(StatusTest, ASecondSlowRefreshesTheFirstAndTheSpeedsComeBackAfterIt)
{
    ProbeUnit* unit = Unit();
    Statuses().ApplyStatus(Slow(), unit->GetObjectID());
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(unit->GetStatAcceleration(), 2.0f);
    // The refresh at 5 s moves the end from 10 s to 15 s. The next step lands exactly on 15, where
    // the slow still runs, and the extra 0.001 carries it over. A second status that saved the
    // current speeds would have saved 1 and set 0.1.
    Advance(5.0);
    Statuses().ApplyStatus(Slow(), unit->GetObjectID());
    EXPECT_EQ(Statuses().GetStatusCount(), 1u);
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 1.0f);  // not slowed a second time
    Advance(10.0);
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 1.0f);  // exactly the duration: still running
    Advance(0.001);
    EXPECT_EQ(Statuses().GetStatusCount(), 0u);
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit->GetStatAcceleration(), 20.0f);
}

TEST_F(StatusTest, HasteTriplesTheSpeedsForTenSecondsWithItsEffect)
{
    ProbeUnit* unit = Unit();
    Statuses().ApplyStatus(Haste(), unit->GetObjectID());
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 30.0f);
    EXPECT_FLOAT_EQ(unit->GetStatAcceleration(), 60.0f);
    // The cast relies on the lookup by type: what is found under STATUS_HASTE for this unit is a
    // StatusHaste.
    auto* haste = static_cast<StatusHaste*>(Statuses().FindStatus(Haste(), unit->GetObjectID()));
    ASSERT_NE(haste, nullptr);
    tessel::ParticleEmitter* effect = haste->GetEmitter();
    if (effect != nullptr) {
        EXPECT_EQ(effect->systemId, StatusHaste::kEffectSystem);
        EXPECT_EQ(effect->followedPosition, &haste->GetFollowedPosition());
    }
    // The emitter holds the address of the status's position, so the effect follows the unit only
    // if Update copies the new position there.
    unit->SetNodePosition(Vector3(9, 0, 9));
    Advance(1.0);
    EXPECT_EQ(haste->GetFollowedPosition(), Vector3(9, 0, 9));
    // 1 + 9.5 = 10.5 s, past the ten. The status has now ended, so the test no longer reads haste,
    // and the emitter must have given up its pointer to the status's position.
    Advance(9.5);
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(unit->GetStatAcceleration(), 20.0f);
    if (effect != nullptr)
        EXPECT_EQ(effect->followedPosition, nullptr);
}

// Ids start again at 0 after the world is cleared: a status of the old world must never reach the object that
// takes its unit's id next.
TEST_F(StatusTest, ClearingTheWorldEndsEveryStatusWithoutTouchingTheNextObjectOfTheId)
{
    for (int type : {Slow(), Haste()}) {
        // The id is copied out because the unit pointer is of no use once the world is cleared.
        const int oldId = Unit()->GetObjectID();
        Statuses().ApplyStatus(type, oldId);
        ASSERT_EQ(Statuses().GetStatusCount(), 1u);
        World().ClearAllObjects();
        EXPECT_EQ(Statuses().GetStatusCount(), 0u);
        // The next object gets 4 and 6, so a status that outlived the clear would show by writing
        // 10 and 20 back when it ends. The 10.5 s below are long enough for either type to end.
        ProbeUnit* next = AddUnit("CLASS_MELEE_UNIT", 1, Vector3());
        ASSERT_EQ(next->GetObjectID(), oldId);
        next->SetStatMaxSpeed(4.0f);
        next->SetStatAcceleration(6.0f);
        Advance(10.5);
        EXPECT_FLOAT_EQ(next->GetStatMaxSpeed(), 4.0f) << type;
        EXPECT_FLOAT_EQ(next->GetStatAcceleration(), 6.0f) << type;
        World().ClearAllObjects();
    }
}

TEST_F(StatusTest, OverlappingStatusesRestoreInTheOrderTheyEnd)
{
    ProbeUnit* unit = Unit();
    Statuses().ApplyStatus(Haste(), unit->GetObjectID());   // saves 10, sets 30
    // Haste runs from 0 to 10 s and slow from 2 to 12 s. The later steps reach 10.5 s and 12.5 s,
    // so each of them crosses one end.
    Advance(2.0);
    Statuses().ApplyStatus(Slow(), unit->GetObjectID());    // saves 30, sets 3
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 3.0f);
    Advance(8.5);                                           // haste ends first: back to 10
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 10.0f);
    Advance(2.0);                                           // then slow: its saved 30
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 30.0f);
}

TEST_F(StatusTest, AStatusOfAUnitThatLeftTheWorldIsDroppedUntouched)
{
    ProbeUnit* unit = Unit();
    const int id = unit->GetObjectID();
    Statuses().ApplyStatus(Haste(), id);
    auto* haste = static_cast<StatusHaste*>(Statuses().FindStatus(Haste(), id));
    // Fetched while the status still runs, as haste must not be used after the Advance below.
    tessel::ParticleEmitter* effect = haste->GetEmitter();
    World().RemoveObject(id);
    // 0.1 s is far from the end of a haste, so the status goes because its unit is missing, not
    // because its time is up.
    Advance(0.1);
    EXPECT_EQ(Statuses().GetStatusCount(), 0u);
    if (effect != nullptr)
        EXPECT_EQ(effect->followedPosition, nullptr);
}

TEST_F(StatusTest, NothingIsAppliedToMissingUnitsOrUnknownTypes)
{
    ProbeUnit* unit = Unit();
    // Three separate refusals: an id without an object, the constant NO_STATUS, and a bare -1,
    // which is not the value of NO_STATUS.
    Statuses().ApplyStatus(Slow(), 999);
    Statuses().ApplyStatus(Enum("NO_STATUS"), unit->GetObjectID());
    Statuses().ApplyStatus(-1, unit->GetObjectID());
    EXPECT_EQ(Statuses().GetStatusCount(), 0u);
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 10.0f);
}

TEST_F(StatusTest, RemovingAUnitsStatusesRestoresItsSpeedsAtOnce)
{
    ProbeUnit* unit = Unit();
    ProbeUnit* other = Unit();
    Statuses().ApplyStatus(Slow(), unit->GetObjectID());
    Statuses().ApplyStatus(Haste(), unit->GetObjectID());
    Statuses().ApplyStatus(Slow(), other->GetObjectID());
    // The slow saved 10 and set 1, then the haste saved 1 and set 3. Getting 10 back means undoing
    // the haste first; the other way round would end at 1. The slow on the second unit shows that
    // removal goes by object and not by status type.
    Statuses().RemoveObjectStatuses(unit->GetObjectID());
    EXPECT_FLOAT_EQ(unit->GetStatMaxSpeed(), 10.0f);
    EXPECT_EQ(Statuses().GetStatusCount(), 1u);
    EXPECT_FLOAT_EQ(other->GetStatMaxSpeed(), 1.0f);
}

}  // namespace
