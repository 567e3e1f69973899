// The SDL window backend's translation of SDL events into window messages and raw input, on SDL's offscreen
// driver (no display needed): events are pushed into SDL's queue as the system would deliver them.
#include "QueueTestSupport.h"
#include "platform/window/RawInput.h"
#include "platform/window/sdl/SdlWindow.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using platform::Message;
using platform::RawInputEvent;
using ::testing::ElementsAre;

// The tests read the window's queue themselves, so the procedure Create is given has nothing to
// do.
platform::MessageResult Ignore(platform::Window*, platform::MessageId, platform::WParam, platform::LParam) { return 0; }

// Each test pushes SDL events, then drains the window once, which fills both outputs: the returned
// messages and the raw events collected by the listener. Checks on raw therefore have to come
// after Drain.
class SdlWindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // The text is copied because setenv may invalidate the pointer from getenv. The separate
        // flag tells an unset variable from one set to an empty string.
        if (driver) savedDriver = driver;
        hadDriver = driver != nullptr;
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SetRawInputListener([this](const RawInputEvent& event) { raw.push_back(event); });
        platform::WindowDesc desc;
        desc.title = "SDL window test";
        desc.width = 64;
        desc.height = 48;
        ASSERT_TRUE(window.Create(desc, &Ignore));
        ASSERT_NE(window.NativeHandle(), nullptr);
        // Creating the window can queue events of its own; both outputs are emptied so that a test
        // sees only what it pushed.
        Drain();
        raw.clear();
    }
    void TearDown() override {
        // The listener captures this fixture and must be removed before the fixture is destroyed.
        platform::SetRawInputListener(nullptr);
        if (hadDriver) {
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    static void PushKey(Uint32 type, SDL_Keycode code, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void PushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // The input messages the window queued, oldest first.
    std::vector<Message> Drain() {
        std::vector<Message> input;
        for (const Message& message : foundation_test::DrainQueue(window)) {
            // Only ids from kKeyDown to kMouseWheel pass, so window messages that arrive in
            // between do not upset the exact sequences the tests expect.
            if (message.id >= msg::kKeyDown && message.id <= msg::kMouseWheel) input.push_back(message);
        }
        return input;
    }

    static std::vector<platform::MessageId> Ids(const std::vector<Message>& messages) {
        return foundation_test::MessageIds(messages);
    }

    std::string savedDriver;
    bool hadDriver = false;
    platform::SdlWindow window;
    std::vector<RawInputEvent> raw;
};

TEST_F(SdlWindowEvents, EscapeGivesKeyDownAndItsCharacter) {
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    const auto messages = Drain();
    // No text event is pushed, so the character 27 has to come from the key press itself, between
    // the down and the up.
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kKeyDown, msg::kChar, msg::kKeyUp));
    EXPECT_EQ(messages[0].wParam, vk::kEscape);
    EXPECT_EQ(messages[1].wParam, 27u);
    EXPECT_EQ(messages[2].wParam, vk::kEscape);
}

TEST_F(SdlWindowEvents, EveryKeyReachesTheRawInputListenerWithItsScancode) {
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL1);  // no virtual key, still raw input
    const auto messages = Drain();
    // The A key gives no character because characters for printable keys come from text events.
    // The third key has no virtual key, so it shows up in raw but not among the messages.
    EXPECT_THAT(Ids(messages), ElementsAre(msg::kKeyDown, msg::kKeyUp));
    EXPECT_EQ(messages[0].wParam, vk::kA);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0].kind, RawInputEvent::Kind::KeyDown);
    EXPECT_EQ(raw[0].sdlScancode, SDL_SCANCODE_A);
    EXPECT_EQ(raw[1].kind, RawInputEvent::Kind::KeyUp);
    EXPECT_EQ(raw[2].sdlScancode, SDL_SCANCODE_INTERNATIONAL1);
}

TEST_F(SdlWindowEvents, AltAndF10AreSystemKeys) {
    PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10);
    PushKey(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10);
    const auto messages = Drain();
    // Return is a system key only because Alt is held, while F10 is one without any modifier, on
    // press and on release.
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kSysKeyDown, msg::kSysKeyDown, msg::kSysKeyUp));
    EXPECT_EQ(messages[0].wParam, vk::kReturn);
    EXPECT_EQ(messages[1].wParam, vk::kF10);
}

TEST_F(SdlWindowEvents, TextBecomesCharacters) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The text is UTF-8: the bytes C3 A9 are one character, (0x03 << 6) | 0x29 = 0xE9. Three bytes
    // therefore give two messages.
    SDL_strlcpy(event.text.text, "h\xC3\xA9", sizeof(event.text.text));
    SDL_PushEvent(&event);
    const auto messages = Drain();
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kChar, msg::kChar));
    EXPECT_EQ(messages[0].wParam, static_cast<platform::WParam>('h'));
    EXPECT_EQ(messages[1].wParam, 0xE9u);
}

TEST_F(SdlWindowEvents, MouseButtonsInInputOrderAndMessagePerButton) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8);
    const auto messages = Drain();
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kLButtonDown, msg::kRButtonDown, msg::kMButtonUp));
    EXPECT_EQ(messages[1].lParam, platform::MakeLParam(5, 6));
    ASSERT_EQ(raw.size(), 3u);
    // Raw buttons count left, right, middle as 0, 1, 2, which is not SDL's own order, where middle
    // comes before right.
    EXPECT_EQ(raw[0].button, 0);
    EXPECT_EQ(raw[1].button, 1);
    EXPECT_EQ(raw[2].button, 2);
    EXPECT_EQ(raw[2].kind, RawInputEvent::Kind::MouseButtonUp);
    EXPECT_EQ(raw[2].x, 7);
}

TEST_F(SdlWindowEvents, MotionAndWheelReachBoth) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 12;
    motion.motion.xrel = -2;
    motion.motion.yrel = 3;
    SDL_PushEvent(&motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    const auto messages = Drain();
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kMouseMove, msg::kMouseWheel));
    // The message carries the absolute position, while the raw event carries the relative
    // movement.
    EXPECT_EQ(messages[0].lParam, platform::MakeLParam(10, 12));
    // One notch down is -1 times 120. As a 16-bit value that is 65536 - 120 = 65416, or 0xFF88;
    // the raw event keeps the plain -1.
    EXPECT_EQ(messages[1].wParam >> 16, 0xFF88u);  // -120 in the high word
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0].dx, -2);
    EXPECT_EQ(raw[0].dy, 3);
    EXPECT_EQ(raw[1].wheel, -1);
}

// The button flags come from each event, not from SDL's state after the whole batch: a press, a drag
// and a release read in one pump still give a press with its button and a move that drags.
TEST_F(SdlWindowEvents, MouseKeyFlagsAreThoseOfTheEvent) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // No press of the right button is pushed, so its flag in the move message can only come from
    // this event's own state.
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    motion.motion.x = 9;
    motion.motion.y = 9;
    SDL_PushEvent(&motion);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 9);
    const auto messages = Drain();
    ASSERT_THAT(Ids(messages), ElementsAre(msg::kLButtonDown, msg::kMouseMove, msg::kLButtonUp));
    // The mask leaves out flags that are not mouse buttons, so the comparisons below look at the
    // buttons alone.
    const platform::WParam buttons = platform::mk::kLButton | platform::mk::kRButton | platform::mk::kMButton;
    EXPECT_EQ(messages[0].wParam & buttons, platform::mk::kLButton);
    EXPECT_EQ(messages[1].wParam & buttons, platform::mk::kLButton | platform::mk::kRButton);
    // The release must no longer report its own button as held.
    EXPECT_EQ(messages[2].wParam & platform::mk::kLButton, 0u);
}

// SDL reports the closing of the last window twice, as a window event and as a quit. The window
// has to merge the pair, or the program would handle the close twice.
TEST_F(SdlWindowEvents, CloseRequestBecomesOneCloseMessage) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The count reads the queue directly because Drain passes on input messages only.
    int closes = 0;
    Message message;
    while (window.PeekMessage(message)) closes += message.id == msg::kClose;
    EXPECT_EQ(closes, 1);
}

}  // namespace
