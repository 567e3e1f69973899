// The SDL devices turn the window layer's raw events into device state: every key constant with an SDL
// scan code reaches its byte of the key table, buttons keep the engine's numbering, the wheel counts 120 a notch.
#include "InputFixture.h"

#include "core/Input/KeyCodes.h"
#include "platform/input/sdl/SdlInputDevices.h"
#include "platform/input/sdl/SdlScancodeTable.h"
#include "platform/window/RawInput.h"

#include <set>

namespace input_test {
namespace {

using platform::RawInputEvent;

// Plays the window layer's part: raw events are dispatched straight to the SDL devices, Update
// reads the state they gathered, and the manager or context is then queried. No window is
// involved, as both the devices and Init get null. The devices must be handed over before Init,
// and they listen for events until Release. Key translation is checked in both directions, first
// over the whole constant table and then against fixed pairs.
class SdlTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        manager.UseDevices(std::make_unique<platform::input::SdlInputDevices>(nullptr));
        manager.Init(nullptr, 10);
        input = manager.CreateInput();
        manager.SetActiveInput(input);
    }

    // Buttons count from 0 here, while the mappings count from 1. The wheel is in notches.
    static void Send(RawInputEvent::Kind kind, int scancode = 0, int button = 0, int wheel = 0) {
        RawInputEvent event;
        event.kind = kind;
        event.sdlScancode = scancode;
        event.button = button;
        event.wheel = wheel;
        platform::DispatchRawInput(event);
    }

    tessel::DXInputManager manager;
    tessel::Input* input = nullptr;
};

TEST_F(SdlTranslation, EveryMappedKeyConstantReachesItsByte) {
    // A set, because second names repeat a code and must not raise the count of mapped keys.
    std::set<int> mapped;
    for (const tessel::KeyConstant* k = tessel::KeyConstantsBegin(); k != tessel::KeyConstantsEnd(); ++k) {
        const int sdl = platform::input::SdlScancodeFromPc(k->code);
        // 0 means the key has no SDL scan code, so there is no event to send for it.
        if (sdl == 0) continue;
        EXPECT_EQ(platform::input::PcScanCodeFromSdl(sdl), k->code) << k->name;
        Send(RawInputEvent::Kind::KeyDown, sdl);
        manager.Update();
        EXPECT_TRUE(manager.IsKeyDown(k->code)) << k->name;
        // Released before the next key, so that each check starts with this key's byte clear.
        Send(RawInputEvent::Kind::KeyUp, sdl);
        manager.Update();
        EXPECT_FALSE(manager.IsKeyDown(k->code)) << k->name;
        mapped.insert(k->code);
    }
    EXPECT_GE(mapped.size(), 130u) << "nearly every key has an SDL scan code";
}

TEST_F(SdlTranslation, KnownPairs) {
    struct Pair {
        int sdl;
        int pc;
    };
    // SDL numbers are USB usage ids.
    const Pair pairs[] = {{4, 0x1E},   {41, 0x01},  {40, 0x1C},  {53, 0x29},  {224, 0x1D}, {228, 0x9D},
                          {230, 0xB8}, {88, 0x9C},  {84, 0xB5},  {70, 0xB7},  {227, 0xDB}, {101, 0xDD},
                          {100, 0x56}, {103, 0x8D}, {82, 0xC8},  {75, 0xC9},  {78, 0xD1}};
    for (const Pair& pair : pairs) EXPECT_EQ(platform::input::PcScanCodeFromSdl(pair.sdl), pair.pc) << pair.sdl;
    // Numbers that name no key, negative or far too large, must give 0 rather than read past the
    // table.
    for (int outside : {-1, 0, 511, 512, 100000}) EXPECT_EQ(platform::input::PcScanCodeFromSdl(outside), 0);
}

TEST_F(SdlTranslation, RepeatedKeyDownsAddNoRecords) {
    RawInputEvent event;
    event.kind = RawInputEvent::Kind::KeyDown;
    event.sdlScancode = 4;
    platform::DispatchRawInput(event);
    // The devices go by this flag; the first event alone leaves a record, so three events count as
    // one.
    event.repeat = true;
    platform::DispatchRawInput(event);
    platform::DispatchRawInput(event);
    manager.Update();
    EXPECT_EQ(manager.GetKeyboardEventCount(), 1u);
    EXPECT_EQ(input->GetTypedChar(), 'a');
}

TEST_F(SdlTranslation, ButtonsKeepTheirNumbersAndTheWheelCounts120) {
    ASSERT_TRUE(input->MapActionToMouse(2, tessel::Key(2)));
    ASSERT_TRUE(input->MapActionToMouse(3, tessel::Key(3)));
    // Raw button 1 is the engine's button 2, so action 2 fires and action 3 stays quiet.
    Send(RawInputEvent::Kind::MouseButtonDown, 0, 1);  // right
    // Two notches towards the negative side give -2 * 120 = -240.
    Send(RawInputEvent::Kind::MouseWheel, 0, 0, -2);
    manager.Update();
    EXPECT_TRUE(input->WasActionPressed(2));
    EXPECT_FALSE(input->WasActionPressed(3));
    EXPECT_EQ(input->GetMouseWheel(), -240);
    // The release and the middle press fall into one frame, and action 2 must not fire on the
    // release.
    Send(RawInputEvent::Kind::MouseButtonUp, 0, 1);
    Send(RawInputEvent::Kind::MouseButtonDown, 0, 2);  // middle
    manager.Update();
    EXPECT_TRUE(input->WasActionPressed(3));
    EXPECT_FALSE(input->WasActionPressed(2));
}

TEST_F(SdlTranslation, ReleaseGivesTheEventsBack) {
    // Releasing has to unhook the listener, or the next event would reach devices that are gone.
    manager.Release();
    Send(RawInputEvent::Kind::KeyDown, 4);  // no listener: goes nowhere, and nothing breaks
    SUCCEED();
}

}  // namespace
}  // namespace input_test
