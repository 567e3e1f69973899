/*
 * Checks the list of startup callbacks and the program entry that a callback can name. The
 * callbacks write their numbers to g_calls, so the tests see which ran and in what order.
 * RunProgram runs the list before it calls the entry, and gives -1 when none is named.
 */
#include "core/StartupCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_calls;

void Second() { g_calls.push_back(2); }
void First() {
    g_calls.push_back(1);
    tessel::RegisterStartupCallback(&Second);  // registered while the list runs
}
int EntryReturningSeven(int, char**) { return 7; }
void NameTheEntry() { tessel::g_applicationEntry = &EntryReturningSeven; }

class StartupCallbacks : public ::testing::Test {
protected:
    void SetUp() override {
        // Running the list is what empties it. The calls and the entry are reset afterwards
        // because a leftover callback may change either.
        tessel::RunStartupCallbacks();  // whatever an earlier test left behind
        g_calls.clear();
        tessel::g_applicationEntry = nullptr;
    }
    void TearDown() override { tessel::g_applicationEntry = nullptr; }
};

TEST_F(StartupCallbacks, CallbackRegisteredDuringTheRunAlsoRuns) {
    tessel::RegisterStartupCallback(&First);
    tessel::RunStartupCallbacks();
    EXPECT_EQ(g_calls, (std::vector<int>{1, 2}));
}

TEST_F(StartupCallbacks, ListIsFreedAfterTheRun) {
    tessel::RegisterStartupCallback(&Second);
    EXPECT_TRUE(tessel::HasStartupCallbacks());
    tessel::RunStartupCallbacks();
    EXPECT_FALSE(tessel::HasStartupCallbacks());
    // A second run finds nothing to call, so g_calls still holds a single 2.
    tessel::RunStartupCallbacks();
    EXPECT_EQ(g_calls, (std::vector<int>{2}));
}

TEST_F(StartupCallbacks, ProgramWithoutAnEntryReturnsMinusOne) {
    tessel::RegisterStartupCallback(&Second);
    EXPECT_EQ(tessel::RunProgram(0, nullptr), -1);
}

TEST_F(StartupCallbacks, ProgramReturnsWhatTheNamedEntryReturns) {
    tessel::RegisterStartupCallback(&NameTheEntry);
    EXPECT_EQ(tessel::RunProgram(0, nullptr), 7);
}

}  // namespace
