// The one active context: each user takes it when it is free, queries, and gives it back; a user that keeps it
// (the console while open) shuts every other user out.
#include "InputFixture.h"

namespace input_test {
namespace {

constexpr int kEscape = 0x01, kGrave = 0x29;

// A user of input as the program's states and controls are: its own context and one action.
struct User {
    tessel::DXInputManager* manager;
    tessel::Input* input;
    bool keepsContext = false;

    bool UpdateAndAskPressed(unsigned action) {
        manager->TakeActiveInput(input);
        const bool pressed = input->WasActionPressed(action);
        if (!keepsContext) manager->ReleaseActiveInput(input);
        return pressed;
    }
};

class ActiveContext : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ASSERT_TRUE(a->MapActionToKey(0, tessel::Key(kEscape)));
        ASSERT_TRUE(b->MapActionToKey(0, tessel::Key(kEscape)));
        first = User{manager.get(), a};
        second = User{manager.get(), b};
    }
    User first, second;
};

TEST_F(ActiveContext, EachUserInTurnSeesInputAndAPressGoesToTheFirst) {
    devices->KeyDown(kEscape);
    Frame();
    EXPECT_TRUE(first.UpdateAndAskPressed(0));
    EXPECT_FALSE(second.UpdateAndAskPressed(0)) << "the press was reported once, to the first query";
    EXPECT_EQ(manager->GetActiveInput(), nullptr);
    devices->KeyUp(kEscape);
    Frame();
    EXPECT_FALSE(second.UpdateAndAskPressed(0));  // sees the key up and clears its latch
    devices->KeyDown(kEscape);
    Frame();
    EXPECT_TRUE(second.UpdateAndAskPressed(0));
}

TEST_F(ActiveContext, AUserThatKeepsTheContextShutsTheOthersOut) {
    tessel::Input* console = manager->CreateInput();
    ASSERT_TRUE(console->MapActionToKey(5, tessel::Key(kGrave)));
    User consoleUser{manager.get(), console, true};
    devices->KeyDown(kGrave);
    Frame();
    EXPECT_TRUE(consoleUser.UpdateAndAskPressed(5));
    devices->KeyUp(kGrave);
    devices->KeyDown(kEscape);
    Frame();
    EXPECT_FALSE(first.UpdateAndAskPressed(0));
    EXPECT_FALSE(second.UpdateAndAskPressed(0));
    EXPECT_EQ(manager->GetActiveInput(), console);
    consoleUser.keepsContext = false;
    consoleUser.UpdateAndAskPressed(5);
    EXPECT_TRUE(first.UpdateAndAskPressed(0)) << "Escape is still fresh: nobody saw it while shut out";
}

TEST_F(ActiveContext, TakeAndReleaseOnlyTouchTheirOwnContext) {
    EXPECT_TRUE(manager->TakeActiveInput(a));
    EXPECT_FALSE(manager->TakeActiveInput(b));
    manager->ReleaseActiveInput(b);
    EXPECT_EQ(manager->GetActiveInput(), a);
    manager->ReleaseActiveInput(a);
    EXPECT_EQ(manager->GetActiveInput(), nullptr);
    EXPECT_FALSE(manager->TakeActiveInput(nullptr));
}

}  // namespace
}  // namespace input_test
