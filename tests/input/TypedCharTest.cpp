// Characters typed in a frame come from that frame's key-down records, translated with the keys held then.
#include "InputFixture.h"

#include <vector>

namespace input_test {
namespace {

// Plays two frames of key events and asks for the character typed in the second. The first frame
// only sets the scene: keys still held and locks switched on there shape the translation, but its
// own characters must be gone by then. Within a frame, events are handled in order, and the last
// one that yields a character wins. Each case runs on a new fixture, so locks start switched off.
struct KeyEvent {
    bool down;
    int scanCode;
    bool repeat = false;
};

struct TypedCase {
    const char* name;
    std::vector<KeyEvent> before;  // events of an earlier frame (held keys, lock toggles)
    std::vector<KeyEvent> frame;   // events of the frame that is asked
    // The character code, or 0 when nothing was typed.
    int expected;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

constexpr int kA = 0x1E, kB = 0x30, kShift = 0x2A, kCaps = 0x3A, kCtrl = 0x1D, kNumLock = 0x45, kPad7 = 0x47;

// Shift and Caps Lock cancel each other for letters, so both together give 'a', while Caps Lock
// alone leaves '1' as it is. A lock needs a full press and release beforehand, as in the cases
// with Num Lock. Ctrl turns a letter into its place in the alphabet, so C gives 3.
const TypedCase kCases[] = {
    {"NothingPressed", {}, {}, 0},
    {"PlainLetterIsLowerCase", {}, {{true, kA}}, 'a'},
    {"ShiftGivesUpperCase", {{true, kShift}}, {{true, kA}}, 'A'},
    {"ShiftPressedInTheSameFrameCounts", {}, {{true, kShift}, {true, kA}}, 'A'},
    {"CapsLockGivesUpperCase", {{true, kCaps}, {false, kCaps}}, {{true, kA}}, 'A'},
    {"ShiftWithCapsLockGivesLowerCase", {{true, kCaps}, {false, kCaps}, {true, kShift}}, {{true, kA}}, 'a'},
    {"CapsLockLeavesDigitsAlone", {{true, kCaps}, {false, kCaps}}, {{true, 0x02}}, '1'},
    {"ShiftedDigit", {{true, kShift}}, {{true, 0x02}}, '!'},
    {"TwoKeysInOneFrameGiveTheLater", {}, {{true, kA}, {true, kB}}, 'b'},
    {"KeyWithoutCharacterLeavesTheEarlierOne", {}, {{true, kA}, {true, 0xC8}}, 'a'},
    {"ReleaseTypesNothing", {{true, kA}}, {{false, kA}}, 0},
    {"RepeatTypesNothing", {{true, kA}}, {{true, kA, true}}, 0},
    {"EscapeIs27", {}, {{true, 0x01}}, 27},
    {"EnterIs13", {}, {{true, 0x1C}}, 13},
    {"NumberPadEnterIs13", {}, {{true, 0x9C}}, 13},
    {"BackspaceIs8", {}, {{true, 0x0E}}, 8},
    {"TabIs9", {}, {{true, 0x0F}}, 9},
    {"SpaceIs32", {}, {{true, 0x39}}, ' '},
    {"GraveTypesItsCharacter", {}, {{true, 0x29}}, '`'},
    {"CtrlLetterIsAControlCode", {{true, kCtrl}}, {{true, 0x2E}}, 3},
    {"NumberPadDigitWithNumLock", {{true, kNumLock}, {false, kNumLock}}, {{true, kPad7}}, '7'},
    {"NumberPadDigitWithoutNumLock", {}, {{true, kPad7}}, 0},
};

class TypedChars : public InputFixture, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedChars, LastTranslatedKeyDownOfTheFrame) {
    // Feeds one frame's events and reads them at once; an empty list still makes a frame.
    auto play = [this](const std::vector<KeyEvent>& events) {
        for (const KeyEvent& event : events)
            event.down ? devices->KeyDown(event.scanCode, event.repeat) : devices->KeyUp(event.scanCode);
        Frame();
    };
    play(GetParam().before);
    play(GetParam().frame);
    manager->SetActiveInput(a);
    // char may be signed, so it is widened through unsigned char before it is compared with an
    // int.
    EXPECT_EQ(static_cast<unsigned char>(a->GetTypedChar()), GetParam().expected);
    EXPECT_EQ(b->GetTypedChar(), 0) << "an inactive context types nothing";
}

INSTANTIATE_TEST_SUITE_P(Input, TypedChars, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(InputFixture, ClearedKeyTypesNothing) {
    devices->KeyDown(0x1E);
    Frame();
    // The key-down record has already been read, so clearing the key must silence that record as
    // well as the held state.
    manager->ClearKey(0x1E);
    EXPECT_EQ(manager->GetTypedChar(), 0);
}

TEST_F(InputFixture, TypedCharacterLastsOneFrame) {
    devices->KeyDown(0x1E);
    Frame();
    EXPECT_EQ(manager->GetTypedChar(), 'a');
    // The key is still held, but without a new key-down record this frame types nothing.
    Frame();
    EXPECT_EQ(manager->GetTypedChar(), 0);
}

}  // namespace
}  // namespace input_test
