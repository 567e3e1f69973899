// Level and edge rules of the action maps, frame by frame, on scripted devices.
#include "InputFixture.h"

#include <vector>

namespace input_test {
namespace {

// Runs small scripts against the action maps to pin down two questions: whether an action is down,
// and whether it was just pressed. Each case first makes its bindings, then the fixture's Run
// plays the tokens in order, feeding devices, reading frames and checking answers. Asking is not
// neutral: a reported key press is latched, and the latch belongs to the key, shared by all
// actions and contexts. The order of queries within a script is therefore part of what is tested,
// and swapping two of them can change the result.
constexpr int kEscape = 0x01, kS = 0x1F, kA = 0x1E, kLeftCtrl = 0x1D, kLeftShift = 0x2A;

// Chooses the mapping call; for the two mouse kinds the key's code is a button number starting at
// 1.
enum class Bind { Key, Mouse, MouseUp };

struct Binding {
    // Only 'a' selects the first context; another letter binds in the second.
    char context;
    unsigned action;
    Bind kind;
    tessel::Key key;
};

struct LatchCase {
    const char* name;
    // Made in this order, and an action listed twice gets both bindings, either of which can
    // trigger it.
    std::vector<Binding> bindings;
    const char* script;
};

void PrintTo(const LatchCase& c, std::ostream* os) { *os << c.name; }

// Device tokens take effect at the next "|". Take the combination pressed again with Ctrl held:
// the first query fires and latches both S and Ctrl. Releasing S frees S alone, so when S goes
// down again Ctrl is still latched and the press is not reported, though the level test says yes.
// Mouse presses have no such latch and answer every query of their frame. A mouse release needs a
// query that saw the button held; the next query after the release then uses it up, whether or not
// its modifier lets it fire.
const LatchCase kCases[] = {
    {"KeyHeldForFramesIsPressedOnceAndDownThroughout",
     {{'a', 0, Bind::Key, {kA}}},
     "@a +1E | pa0=1 da0=1 | pa0=0 da0=1 | pa0=0 da0=1 | pa0=0 da0=1 | pa0=0 da0=1 -1E | pa0=0 da0=0"},
    {"PressReportedOnceToTheFirstQueryInTheFrame",
     {{'a', 0, Bind::Key, {kA}}},
     "@a +1E | pa0=1 pa0=0 pa0=0"},
    {"SecondPressFiresAfterARelease",
     {{'a', 0, Bind::Key, {kA}}},
     "@a +1E | pa0=1 -1E | pa0=0 +1E | pa0=1"},
    {"TwoActionsOnOneKeyOnlyTheFirstQueriedFires",
     {{'a', 0, Bind::Key, {kA}}, {'a', 1, Bind::Key, {kA}}},
     "@a +1E | pa1=1 pa0=0 da0=1 da1=1"},
    {"KeyHeldAcrossAContextSwitchDoesNotFireAgain",
     {{'a', 0, Bind::Key, {kEscape}}, {'b', 0, Bind::Key, {kEscape}}},
     "@a +01 | pa0=1 @b | pb0=0 db0=1 | pb0=0 -01 | pb0=0 +01 | pb0=1"},
    {"InactiveContextSeesNothingAndLeavesTheLatch",
     {{'a', 0, Bind::Key, {kA}}, {'b', 0, Bind::Key, {kA}}},
     "@a +1E | pb0=0 db0=0 pa0=1"},
    {"NoActiveContextSeesNothing",
     {{'a', 0, Bind::Key, {kA}}},
     "@- +1E | pa0=0 da0=0 @a pa0=1"},
    {"KeyTappedWithinOneFrameIsNotSeenAsHeld",
     {{'a', 0, Bind::Key, {kA}}},
     "@a +1E -1E | pa0=0 da0=0"},
    {"ActionWithoutBindingsAnswersNo",
     {{'a', 0, Bind::Key, {kA}}},
     "@a +1E | pa7=0 da7=0 pa0=1"},
    {"CodeZeroNeverFires",
     {{'a', 0, Bind::Key, {0}}, {'a', 1, Bind::Mouse, {0}}},
     "@a +1E +m0 | pa0=0 da0=0 pa1=0 da1=0"},
    {"LaterBindingOfAnActionCountsToo",
     {{'a', 0, Bind::Key, {kLeftShift}}, {'a', 0, Bind::Key, {0x36}}},
     "@a +36 | da0=1 pa0=1"},
    {"ComboFiresWhenBothAreFresh",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl}}},
     "@a +1D | +1F | pa0=1 da0=1"},
    {"ComboPressedAgainWithTheModifierStillHeldDoesNotFire",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl}}},
     "@a +1D +1F | pa0=1 -1F | pa0=0 +1F | pa0=0 da0=1"},
    {"ModifierPressedAfterTheMainKeyDoesNotFire",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl}}},
     "@a +1F | pa0=0 +1D | pa0=0 da0=1"},
    {"ComboNeedsItsModifierForTheLevelTest",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl}}},
     "@a +1F | da0=0 +1D | da0=1"},
    {"TwoModifiersMustBothBeHeld",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl, kLeftShift}}},
     "@a +1D +1F | da0=0 -1F | +2A | da0=0 +1F | da0=1 pa0=1"},
    // A combination queried first latches its main key, so a plain binding of the same key, asked later in the
    // frame, sees it as already reported: the latch is shared by every binding, as the edge rule says.
    {"ComboQueriedFirstUsesUpThePlainKey",
     {{'a', 0, Bind::Key, {kS, kLeftCtrl}}, {'a', 1, Bind::Key, {kS}}},
     "@a +1F | pa0=0 pa1=0 da1=1 -1F | pa1=0 +1F | pa1=1"},
    {"ClearActionConsumesTheKeyForTheRestOfTheFrame",
     {{'a', 0, Bind::Key, {kA}}, {'b', 0, Bind::Key, {kA}}},
     "@a +1E | xa0 da0=0 pa0=0 @b db0=0 pb0=0 | db0=1 pb0=1"},
    {"ClearActionOfAnInactiveContextDoesNothing",
     {{'a', 0, Bind::Key, {kA}}, {'b', 0, Bind::Key, {kA}}},
     "@a +1E | xb0 da0=1 pa0=1"},
    {"MousePressIsSeenByEveryQueryOfItsFrame",
     {{'a', 0, Bind::Mouse, {1}}, {'a', 1, Bind::Mouse, {1}}},
     "@a +m0 | pa0=1 pa0=1 pa1=1 da0=1 | pa0=0 da0=1 -m0 | da0=0"},
    {"MousePressClearedByClearAction",
     {{'a', 0, Bind::Mouse, {1}}, {'b', 0, Bind::Mouse, {1}}},
     "@a +m0 | pa0=1 xa0 pa0=0 da0=0 @b pb0=0"},
    {"MouseClickWithinOneFrameIsAPressButNotHeld",
     {{'a', 0, Bind::Mouse, {1}}},
     "@a +m0 -m0 | pa0=1 da0=0"},
    {"MiddleAndRightButtonsAreThreeAndTwo",
     {{'a', 2, Bind::Mouse, {2}}, {'a', 3, Bind::Mouse, {3}}},
     "@a +m2 | pa3=1 pa2=0 -m2 +m1 | pa2=1 pa3=0"},
    {"MouseReleaseFiresOnceAfterAQuerySawItHeld",
     {{'a', 0, Bind::MouseUp, {1}}},
     "@a +m0 | pa0=0 | -m0 | pa0=1 pa0=0 | pa0=0"},
    {"MouseReleaseLevelTestFiresOnceToo",
     {{'a', 0, Bind::MouseUp, {1}}},
     "@a +m0 | da0=0 -m0 | da0=1 da0=0"},
    {"MouseClickBetweenTwoQueriesIsNotSeenAsARelease",
     {{'a', 0, Bind::MouseUp, {1}}},
     "@a pa0=0 +m0 | -m0 | pa0=0 +m0 -m0 | pa0=0"},
    {"MouseReleaseWithoutItsModifierIsUsedUpWithoutFiring",
     {{'a', 0, Bind::MouseUp, {1, kLeftShift}}},
     "@a +m0 | pa0=0 -m0 | pa0=0 +2A | pa0=0"},
    {"MouseReleaseSeenByAnInactiveContextDoesNotCount",
     {{'a', 0, Bind::MouseUp, {1}}, {'b', 0, Bind::MouseUp, {1}}},
     "@a +m0 | pb0=0 -m0 | pa0=0"},
    {"MouseReleaseLatchIsClearedByClearAction",
     {{'a', 0, Bind::MouseUp, {1}}},
     "@a +m0 | pa0=0 xa0 -m0 | pa0=0"},
};

// Each case gets a new fixture, so no latch or held key carries over from one script to the next.
class LatchRules : public InputFixture, public ::testing::WithParamInterface<LatchCase> {};

// The bindings are made before any token runs, while no context is active yet; scripts choose one
// with "@".
TEST_P(LatchRules, Script) {
    for (const Binding& binding : GetParam().bindings) {
        tessel::Input* context = binding.context == 'a' ? a : b;
        bool bound = binding.kind == Bind::Key     ? context->MapActionToKey(binding.action, binding.key)
                     : binding.kind == Bind::Mouse ? context->MapActionToMouse(binding.action, binding.key)
                                                   : context->MapActionToMouseUp(binding.action, binding.key);
        // A refused binding would make every "=0" expectation pass by accident, so the case stops
        // here.
        ASSERT_TRUE(bound);
    }
    Run(GetParam().script);
}

// The case name becomes part of the test name, so it may hold only letters and digits and must be
// unique in the table.
INSTANTIATE_TEST_SUITE_P(Input, LatchRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace input_test
