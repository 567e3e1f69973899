// Key codes and modifiers from scripts and key-binding files are checked before they are bound.
#include "InputFixture.h"

#include "core/Input/Key.h"

namespace input_test {
namespace {

// Tries to bind one key per case through one of the three mapping calls and checks that the
// answer, the stored bindings, the error output and FindKeyProblem all agree. The mapping calls
// return false for a bad key instead of storing it. Key mappings take action codes, in which mouse
// buttons lie above the keyboard, while mouse mappings take small button numbers and raise them to
// action codes themselves. Two further tests cover that raising and the tolerance of the clear and
// query calls.
enum class Map { Key, Mouse, MouseUp };

struct RangeCase {
    const char* name;
    Map map;
    // Given as the caller passes it, so for the mouse kinds the code is a button number and not
    // yet raised.
    tessel::Key key;
    bool accepted;
    const char* messagePart;  // part of the refusal message
};

// GoogleTest finds this by overload and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// Key codes run from 0 to 255 and from 257 to 264, with 256 refused between them. Mouse calls take
// 0 to 4, and 0 is accepted everywhere as no key. Modifiers must be keyboard codes, so 257 is fine
// as a key but not as a modifier.
const RangeCase kCases[] = {
    {"KeyEscape", Map::Key, {1}, true, ""},
    {"KeyLastCode", Map::Key, {255}, true, ""},
    {"KeyNone", Map::Key, {0}, true, ""},
    {"KeyAsMouseCode", Map::Key, {257}, true, ""},
    {"KeyAsMouseReleaseCode", Map::Key, {264}, true, ""},
    {"KeyNegative", Map::Key, {-1}, false, "key code -1"},
    {"KeyGapBetweenKeysAndButtons", Map::Key, {256}, false, "key code 256"},
    {"KeyPastTheButtons", Map::Key, {265}, false, "key code 265"},
    {"KeyHuge", Map::Key, {1 << 30}, false, "key code"},
    {"ModifierTooLarge", Map::Key, {0x1F, 1000}, false, "modifier 1000"},
    {"ModifierNegative", Map::Key, {0x1F, -1}, false, "modifier -1"},
    {"SecondModifierTooLarge", Map::Key, {0x1F, 0x1D, 256}, false, "second modifier 256"},
    {"ModifierMayNotBeAMouseCode", Map::Key, {0x1F, 257}, false, "modifier 257"},
    {"MouseLeft", Map::Mouse, {1}, true, ""},
    {"MouseFourth", Map::Mouse, {4}, true, ""},
    {"MouseNone", Map::Mouse, {0}, true, ""},
    {"MouseFifthIsNoButton", Map::Mouse, {5}, false, "mouse button 5"},
    {"MouseNegative", Map::Mouse, {-2}, false, "mouse button -2"},
    {"MouseWithBadModifier", Map::Mouse, {1, 300}, false, "modifier 300"},
    {"MouseUpEighth", Map::MouseUp, {8}, false, "mouse button 8"},
    {"MouseUpRight", Map::MouseUp, {2, 0x2A}, true, ""},
};

class KeyRanges : public InputFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(KeyRanges, AcceptedOrRefusedWithAMessage) {
    const RangeCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    bool bound = c.map == Map::Key     ? a->MapActionToKey(3, c.key)
                 : c.map == Map::Mouse ? a->MapActionToMouse(3, c.key)
                                       : a->MapActionToMouseUp(3, c.key);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(bound, c.accepted);
    // A refused key must leave no trace, not even an empty binding.
    EXPECT_EQ(a->GetBindings(3).size(), c.accepted ? 1u : 0u);
    // Press and release mappings share the same button limits, so both are checked as MouseButton.
    const std::string problem = tessel::FindKeyProblem(
        c.key, c.map == Map::Key ? tessel::KeyBindingKind::ActionCode : tessel::KeyBindingKind::MouseButton);
    EXPECT_EQ(problem.empty(), c.accepted);
    if (!c.accepted) {
        EXPECT_NE(problem.find(c.messagePart), std::string::npos) << problem;
        EXPECT_NE(errors.find(problem), std::string::npos) << "the refusal is reported: " << errors;
        EXPECT_NE(errors.find("action 3"), std::string::npos) << errors;
    } else {
        EXPECT_TRUE(errors.empty()) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Input, KeyRanges, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// A press adds 256, so button 3 becomes 259; a release adds 260, so button 2 becomes 262. Code 0
// stays 0, as raising it would give the refused 256.
TEST_F(InputFixture, MouseMappingsRaiseTheCode) {
    ASSERT_TRUE(a->MapActionToMouse(1, tessel::Key(3, 0x1D)));
    ASSERT_TRUE(a->MapActionToMouseUp(1, tessel::Key(2)));
    ASSERT_TRUE(a->MapActionToMouse(1, tessel::Key(0)));
    const auto& keys = a->GetBindings(1);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].code, 259);
    EXPECT_EQ(keys[0].modifier1, 0x1D);
    EXPECT_EQ(keys[1].code, 262);
    EXPECT_EQ(keys[2].code, 0);
}

TEST_F(InputFixture, ClearOperationsIgnoreCodesOutOfRange) {
    devices->KeyDown(0x1E);
    devices->ButtonDown(0);
    Frame();
    // The codes sit just outside the range and far beyond it; a missing bounds check would touch
    // memory outside the key table.
    for (int code : {-1, 0, 256, 1000, -100000}) manager->ClearKey(code);
    for (int button : {-1, 0, 5, 9, 300}) manager->ClearMouseButton(button);
    EXPECT_TRUE(manager->IsKeyDown(0x1E));
    EXPECT_TRUE(manager->IsMouseButtonDown(1));
    EXPECT_FALSE(manager->IsKeyDown(-1));
    EXPECT_FALSE(manager->IsKeyDown(256));
    EXPECT_FALSE(manager->IsMouseButtonDown(0));
    EXPECT_FALSE(manager->IsMouseButtonDown(5));
    EXPECT_FALSE(manager->WasMouseButtonPressed(200));
}

}  // namespace
}  // namespace input_test
