// The shared program states: the machine's switching order, including a state that changes state from its own
// Enter, and what it refuses.
#include "core/Input/DXInputManager.h"
#include "core/Singleton.h"
#include "gravelmarch/States/State.h"
#include "gravelmarch/States/StateMachine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Shared by all recording states, so calls on different states end up in one sequence and their
// order can be checked.
std::vector<std::string> g_log;
// Raw pointers that dangle once a test's machine is gone, so they are compared only while that
// machine lives.
std::vector<StateMachine*> g_registered;

class RecordingState : public State {
public:
    RecordingState(StateMachine* owner, std::string name) : State(owner), name(std::move(name)) {}

    void Enter() override
    {
        // Logged before the change below, since that change runs inside this call and adds its own
        // entries.
        g_log.push_back("Enter " + name);
        // The change is nested in the SetInitialState or ChangeState call that is still running.
        // next is not reset, so entering this state again would pass on again.
        if (next != nullptr)
            owner->ChangeState(next);
    }
    void Update() override { g_log.push_back("Update " + name); }
    void Exit() override { g_log.push_back("Exit " + name); }

    std::string name;
    State* next = nullptr;  // changed to from inside Enter
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both lists are globals that outlive a test; entries left from an earlier one would break
        // the exact matches.
        g_log.clear();
        g_registered.clear();
    }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(StateMachineTest, RegistersWithTheProgramsFactoryAndStartsWithoutAState)
{
    StateMachine machine;
    // Matches exactly one entry, so a missing or a second registration fails.
    EXPECT_THAT(g_registered, ElementsAre(&machine));
    EXPECT_EQ(machine.GetCurrent(), nullptr);
    machine.Update();  // nothing to update
    EXPECT_THAT(g_log, IsEmpty());
}

TEST_F(StateMachineTest, EachStateHasAnActionMapOfItsOwnFromTheInputManager)
{
    StateMachine machine;
    // Declared after the machine, so the states are destroyed first and their owner pointer stays
    // valid all their lives.
    RecordingState a(&machine, "a"), b(&machine, "b");
    EXPECT_EQ(a.GetOwner(), &machine);
    ASSERT_NE(a.GetInput(), nullptr);
    ASSERT_NE(b.GetInput(), nullptr);
    EXPECT_NE(a.GetInput(), b.GetInput());
}

TEST_F(StateMachineTest, InitialStateIsEnteredAndANullOneIsIgnored)
{
    StateMachine machine;
    machine.SetInitialState(nullptr);
    EXPECT_EQ(machine.GetCurrent(), nullptr);
    RecordingState a(&machine, "a");
    machine.SetInitialState(&a);
    machine.Update();
    EXPECT_EQ(machine.GetCurrent(), &a);
    EXPECT_THAT(g_log, ElementsAre("Enter a", "Update a"));
}

TEST_F(StateMachineTest, ChangeLeavesTheOldStateBeforeEnteringTheNewOne)
{
    StateMachine machine;
    RecordingState a(&machine, "a"), b(&machine, "b");
    machine.SetInitialState(&a);
    machine.ChangeState(&b);
    machine.Update();
    machine.ChangeState(&a);  // returning enters the same object again
    EXPECT_THAT(g_log, ElementsAre("Enter a", "Exit a", "Enter b", "Update b", "Exit b", "Enter a"));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateRunsNeitherExitNorEnter)
{
    StateMachine machine;
    RecordingState a(&machine, "a");
    machine.SetInitialState(&a);
    // Drops "Enter a", so whatever is logged from here on comes from the repeated change.
    g_log.clear();
    machine.ChangeState(&a);
    EXPECT_THAT(g_log, IsEmpty());
    EXPECT_EQ(machine.GetCurrent(), &a);
}

TEST_F(StateMachineTest, AChangeToNoStateIsRefusedAndTheCurrentStateStays)
{
    StateMachine machine;
    RecordingState a(&machine, "a");
    machine.SetInitialState(&a);
    g_log.clear();
    machine.ChangeState(nullptr);
    // Shows that the machine still drives the old state after the refusal, not just that the
    // pointer is unchanged.
    machine.Update();
    EXPECT_EQ(machine.GetCurrent(), &a);
    EXPECT_THAT(g_log, ElementsAre("Update a"));
}

TEST_F(StateMachineTest, AStateThatChangesStateInItsEnterLeavesTheNextOneCurrent)
{
    StateMachine machine;
    RecordingState menu(&machine, "menu"), passing(&machine, "passing"), join(&machine, "join");
    passing.next = &join;
    machine.SetInitialState(&menu);
    // The outer change logs "Exit menu" and "Enter passing"; the nested one then logs "Exit
    // passing" and "Enter join". For this, passing must already be current when its Enter runs,
    // and the outer change must not set it again afterwards.
    machine.ChangeState(&passing);
    EXPECT_EQ(machine.GetCurrent(), &join);
    EXPECT_THAT(g_log, ElementsAre("Enter menu", "Exit menu", "Enter passing", "Exit passing", "Enter join"));
    g_log.clear();
    machine.Update();
    EXPECT_THAT(g_log, ElementsAre("Update join"));
}

TEST_F(StateMachineTest, AnInitialStateThatPassesOnAtOnceLeavesItsSuccessorCurrent)
{
    StateMachine machine;
    RecordingState passing(&machine, "passing"), menu(&machine, "menu");
    passing.next = &menu;
    // No state was current before, so the log has no Exit ahead of "Enter passing".
    machine.SetInitialState(&passing);
    EXPECT_EQ(machine.GetCurrent(), &menu);
    EXPECT_THAT(g_log, ElementsAre("Enter passing", "Exit passing", "Enter menu"));
}

TEST_F(StateMachineTest, DestroyingTheMachineLeavesItsCurrentStateWithoutExit)
{
    // Declared outside the block and made on the heap so that the state outlives its machine.
    RecordingState* a = nullptr;
    {
        StateMachine machine;
        a = new RecordingState(&machine, "a");
        machine.SetInitialState(a);
    }
    EXPECT_THAT(g_log, ElementsAre("Enter a"));
    // The machine does not own its states; if its destructor had deleted this one, this would be a
    // second delete.
    delete a;
}

}  // namespace

// The program's hook, here a recorder: each machine made registers itself once.
void RegisterStateMachine(StateMachine* machine)
{
    // Runs while the machine is being constructed, so only its address is kept.
    g_registered.push_back(machine);
}
