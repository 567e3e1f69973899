// The manager over its devices: lost devices, the null devices of a machine without keyboard or mouse,
// the cursor, mouse motion and wheel, focus, and release.
#include "InputFixture.h"

#include "platform/input/null/NullInputDevices.h"

namespace input_test {
namespace {

using platform::input::Device;

// Each test tells the scripted devices what happened, calls Frame() so that the manager reads them
// once, and then asks the manager or a context for the result. Nothing told to the devices shows
// before that read, and motion counts for the frame that read it. The cursor calls are static, so
// they take no manager object. The last two tests leave the fixture and build their own manager,
// one without a window and one never initialised.
TEST_F(InputFixture, LostKeyboardReadsIdleAndIsAcquiredAgain) {
    ASSERT_TRUE(a->MapActionToKey(0, tessel::Key(0x1E)));
    manager->SetActiveInput(a);
    devices->KeyDown(0x1E);
    devices->LoseDevice(Device::Keyboard);
    Frame();
    EXPECT_FALSE(a->IsActionDown(0)) << "keys read as up in the frame of the failed read";
    EXPECT_GE(devices->AcquireCount(Device::Keyboard), 1);
    Frame();
    // The script never released the key, so once the keyboard is acquired again the next read
    // finds it held.
    EXPECT_TRUE(a->IsActionDown(0));
}

TEST_F(InputFixture, LostMouseReadsIdleAndIsAcquiredAgain) {
    devices->ButtonDown(0);
    devices->Motion(10, 10, 4, 4);
    devices->LoseDevice(Device::Mouse);
    Frame();
    EXPECT_FALSE(manager->IsMouseButtonDown(1));
    EXPECT_EQ(manager->GetMouseState().x, 0);
    EXPECT_GE(devices->AcquireCount(Device::Mouse), 1);
    Frame();
    EXPECT_TRUE(manager->IsMouseButtonDown(1));
}

// The steps of a frame add up: x is 5 + 3 = 8, y is -2 - 1 = -3, and the wheel is 2 - 1 = 1 notch,
// or 120.
TEST_F(InputFixture, MotionAndWheelOfTheFrameReachTheActiveContext) {
    devices->Motion(5, 5, 5, -2);
    devices->Motion(8, 4, 3, -1);
    devices->Wheel(2);
    devices->Wheel(-1);
    Frame();
    // Activating the context after the read still works, because the answer depends on which
    // context is active at the query.
    manager->SetActiveInput(a);
    EXPECT_EQ(a->GetMouseDeltaX(), 8);
    EXPECT_EQ(a->GetMouseDeltaY(), -3);
    EXPECT_EQ(a->GetMouseWheel(), 120) << "120 units per notch";
    EXPECT_EQ(b->GetMouseDeltaX(), 0);
    EXPECT_EQ(b->GetMouseWheel(), 0);
    Frame();
    EXPECT_EQ(a->GetMouseDeltaX(), 0) << "motion belongs to one frame";
}

TEST_F(InputFixture, CursorFollowsMotionAndSetCursorPositionWithoutAJump) {
    devices->Motion(100, 50, 3, 3);
    Frame();
    int x = 0, y = 0;
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    tessel::DXInputManager::SetCursorPosition(400, 300);
    // The echo's step of 300, 250 is exactly the jump from 100, 50 to 400, 300, so it must be
    // swallowed, while the later step of 2 counts.
    devices->Motion(400, 300, 300, 250);  // the system's echo of the move
    Frame();
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(manager->GetMouseState().x, 0) << "moving the cursor is not the player's motion";
    devices->Motion(402, 300, 2, 0);
    Frame();
    EXPECT_EQ(manager->GetMouseState().x, 2);
}

TEST_F(InputFixture, FocusLostLetsGoOfEverything) {
    devices->KeyDown(0x1E);
    devices->ButtonDown(0);
    Frame();
    devices->FocusLost();
    Frame();
    EXPECT_FALSE(manager->IsKeyDown(0x1E));
    EXPECT_FALSE(manager->IsMouseButtonDown(1));
    // Letting go on focus loss leaves no keyboard records, so it cannot pass for keys the player
    // released.
    EXPECT_EQ(manager->GetKeyboardEventCount(), 0u);
}

TEST_F(InputFixture, ReleaseTwiceIsHarmlessAndStopsReading) {
    manager->Release();
    manager->Release();
    EXPECT_EQ(manager->GetActiveInput(), nullptr);
    manager->Update();
    EXPECT_FALSE(manager->IsKeyDown(0x1E));
    // Starting at 7 shows that the call really writes 0 after release, rather than leaving the
    // variable alone.
    int x = 7, y = 7;
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(InputFixture, MouseModeIsExclusiveAfterInitAndCanBeShared) {
    EXPECT_TRUE(devices->IsMouseExclusive());
    manager->SetMouseExclusive(false);
    EXPECT_FALSE(devices->IsMouseExclusive());
}

TEST(InputWithoutDevices, NoWindowGivesTheNullDevices) {
    tessel::DXInputManager manager;
    manager.Init(nullptr, 10);
    tessel::Input* input = manager.CreateInput();
    ASSERT_TRUE(input->MapActionToKey(0, tessel::Key(0x01)));
    ASSERT_TRUE(input->MapActionToMouse(1, tessel::Key(1)));
    manager.SetActiveInput(input);
    for (int frame = 0; frame < 3; ++frame) {
        manager.Update();
        EXPECT_FALSE(input->IsActionDown(0));
        EXPECT_FALSE(input->WasActionPressed(1));
        EXPECT_EQ(input->GetTypedChar(), 0);
        EXPECT_EQ(input->GetMouseDeltaX(), 0);
    }
    manager.SetMouseExclusive(false);
    // Without a window the cursor position is still stored and read back.
    tessel::DXInputManager::SetCursorPosition(160, 120);
    int x = 0, y = 0;
    tessel::DXInputManager::GetCursorPosition(x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
}

TEST(InputWithoutDevices, UpdateBeforeInitReadsNothing) {
    tessel::DXInputManager manager;
    // No devices exist before Init, so Update has to cope with having nothing to read.
    manager.Update();
    tessel::Input* input = manager.CreateInput();
    ASSERT_TRUE(input->MapActionToKey(0, tessel::Key(0x01)));
    manager.SetActiveInput(input);
    EXPECT_FALSE(input->WasActionPressed(0));
    EXPECT_EQ(manager.GetTypedChar(), 0);
}

}  // namespace
}  // namespace input_test
