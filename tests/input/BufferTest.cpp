// The per-frame record buffers: at most bufferSize records a frame, newer records dropped when a device's buffer is full.
#include "InputFixture.h"

namespace input_test {
namespace {

// Letters q..p then a..l: twelve keys with distinct characters.
constexpr int kTwelveKeys[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F};

TEST_F(InputFixture, TwelveKeyDownsInOneFrameKeepTheFirstTen) {
    for (int key : kTwelveKeys) devices->KeyDown(key);
    Frame();
    EXPECT_EQ(manager->GetKeyboardEventCount(), 10u);
    EXPECT_EQ(devices->DroppedKeyboardRecords(), 2u);
    EXPECT_EQ(manager->GetTypedChar(), 'p') << "the tenth key is the last record read";
    for (int key : kTwelveKeys) EXPECT_TRUE(manager->IsKeyDown(key)) << "the key state still has every key";
    Frame();
    EXPECT_EQ(manager->GetKeyboardEventCount(), 0u) << "dropped records do not come later";
    EXPECT_EQ(manager->GetTypedChar(), 0);
}

TEST_F(InputFixture, MouseRecordsOverflowTheSameWay) {
    for (int i = 0; i < 6; ++i) devices->Click(1);  // twelve records of the right button
    devices->Click(0);                             // left button, no room left
    Frame();
    EXPECT_EQ(manager->GetMouseEventCount(), 10u);
    EXPECT_EQ(devices->DroppedMouseRecords(), 4u);
    EXPECT_TRUE(manager->WasMouseButtonPressed(2));
    EXPECT_FALSE(manager->WasMouseButtonPressed(1));
}

TEST_F(InputFixture, MotionAndWheelTakeNoRecords) {
    for (int i = 0; i < 20; ++i) devices->Motion(i, i, 1, 1);
    devices->Wheel(3);
    devices->Click(0);
    Frame();
    EXPECT_EQ(manager->GetMouseEventCount(), 2u);
    EXPECT_TRUE(manager->WasMouseButtonPressed(1));
}

TEST_F(InputFixture, BufferSizeZeroWorksAsOne) {
    Open(0);
    EXPECT_EQ(manager->GetBufferSize(), 1u);
    devices->KeyDown(0x1E);
    devices->KeyDown(0x30);
    Frame();
    EXPECT_EQ(manager->GetKeyboardEventCount(), 1u);
    EXPECT_EQ(manager->GetTypedChar(), 'a');
}

TEST_F(InputFixture, NegativeBufferSizeWorksAsOne) {
    Open(-5);
    EXPECT_EQ(manager->GetBufferSize(), 1u);
}

}  // namespace
}  // namespace input_test
