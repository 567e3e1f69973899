/*
 * Runs scripted window messages through tessel::WindowProc and checks where each one ends up: in
 * an application handler, in the window's default procedure, or nowhere. RunScript feeds the
 * messages to a running application; app then holds the handler calls as text, in order, and
 * created is the window that run made, with its own list of default calls. The creation messages
 * are in that default list ahead of the scripted ones, so counts and indexes into it start after
 * them. The fixture places the cursor at a known point, because key handlers are given its
 * position.
 */
#include "ApplicationTestSupport.h"

#include "core/WindowProc.h"

#include <gmock/gmock.h>

namespace {

using foundation_test::ScriptedRun;
using platform::MakeLParam;
using platform::Message;
namespace msg = platform::msg;
namespace mk = platform::mk;
namespace vk = platform::vk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WindowProcedure : public ScriptedRun {
protected:
    void OnPump(platform::NullWindow& window) override {
        // Set on the first pump and before ScriptedRun::OnPump, so the position is in place when
        // the base class takes its turn. It is the source of the 11 and 22 in the key and
        // character texts below.
        if (window.PumpCount() == 1) window.SetCursorPosition(11, 22);
        ScriptedRun::OnPump(window);
    }
};

TEST_F(WindowProcedure, MessagesDuringCreationReachNoHandler) {
    RunScript({});
    EXPECT_THAT(app.HandlerCalls(), IsEmpty());
    std::vector<platform::MessageId> passedOn;
    for (const Message& message : created->DefaultProcedureCalls()) passedOn.push_back(message.id);
    // These three come before any scripted message, which is why later tests expect 3 default
    // calls when nothing of theirs is passed on.
    EXPECT_THAT(passedOn, ElementsAre(msg::kCreate, msg::kSize, msg::kMove));
}

TEST_F(WindowProcedure, WithoutAWindowEverythingGoesToTheDefault) {
    platform::NullWindow window;
    // No RunScript comes first, so the application has no window when WindowProc is called
    // directly. Even a character and a destroy, which might otherwise concern the application,
    // must then go to the default.
    tessel::WindowProc(&window, msg::kChar, 'a', 0);
    tessel::WindowProc(&window, msg::kDestroy, 0, 0);
    EXPECT_THAT(app.HandlerCalls(), IsEmpty());
    EXPECT_EQ(window.DefaultProcedureCalls().size(), 2u);
}

TEST_F(WindowProcedure, LettersReachOnlyTheCharacterAndKeyUpHandlers) {
    RunScript({
        Message{msg::kKeyDown, vk::kA, 0},
        Message{msg::kChar, 'a', 0},
        Message{msg::kKeyUp, vk::kA, 0},
    });
    // Key down for A leaves no entry, since only special keys have a down handler. The two texts
    // list the cursor in opposite order, 22,11 for OnChar and 11,22 for OnKeyUp, and the
    // comparison holds both orders fixed.
    EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnChar 97,22,11", "OnKeyUp 65,11,22"));
}

// One key and the route it must take. When special is true, both down and up reach the special
// handlers; when false, the down message gives no call and the up message goes to OnKeyUp.
struct SpecialKeyCase {
    platform::WParam virtualKey;
    bool special;
};

class SpecialKeys : public WindowProcedure, public ::testing::WithParamInterface<SpecialKeyCase> {};

TEST_P(SpecialKeys, ReachTheSpecialHandlersWithTheCursor) {
    const auto key = GetParam().virtualKey;
    RunScript({Message{msg::kKeyDown, key, 0}, Message{msg::kKeyUp, key, 0}});
    const std::string k = std::to_string(key);
    if (GetParam().special) {
        EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnSpecialKeyDown " + k + ",11,22", "OnSpecialKeyUp " + k + ",11,22"));
    } else {
        EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnKeyUp " + k + ",11,22"));
    }
}

// The cases sit at the borders of the special set: F12 is in while 0x7C, the code right after it,
// is out, and Insert is in while Delete is out.
INSTANTIATE_TEST_SUITE_P(Keys, SpecialKeys,
                         ::testing::Values(SpecialKeyCase{vk::kF1, true}, SpecialKeyCase{vk::kF12, true},
                                           SpecialKeyCase{vk::kPrior, true}, SpecialKeyCase{vk::kDown, true},
                                           SpecialKeyCase{vk::kInsert, true}, SpecialKeyCase{vk::kDelete, false},
                                           SpecialKeyCase{vk::kSpace, false}, SpecialKeyCase{0x7C, false},
                                           SpecialKeyCase{vk::kEscape, false}, SpecialKeyCase{vk::k0, false}));

TEST_F(WindowProcedure, WindowMessagesReachTheirHandlers) {
    RunScript({
        Message{msg::kMove, 0, MakeLParam(5, 6)},
        Message{msg::kSize, 0, MakeLParam(300, 200)},
        Message{msg::kPaint, 0, 0},
        Message{msg::kSysKeyDown, vk::kF10, 0},
    });
    // Position and size arrive packed in lParam, first value in the low half, and come out as two
    // numbers. The system key arrives as its plain code, 121 for F10.
    EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnMove 5,6", "OnSize 300,200", "OnPaint", "OnSysKeyDown 121"));
}

TEST_F(WindowProcedure, PositionsAreUnsigned16BitHalves) {
    // Each half keeps 16 bits, so -1 is stored as 0xFFFF and read back without a sign as 65535.
    // Reading it as a signed value would give -1 and fail here.
    RunScript({Message{msg::kMove, 0, MakeLParam(-1, 2)}});
    EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnMove 65535,2"));
}

TEST_F(WindowProcedure, MouseMessagesCarryButtonPositionAndFlags) {
    RunScript({
        Message{msg::kLButtonDown, mk::kLButton, MakeLParam(1, 2)},
        Message{msg::kRButtonUp, 0, MakeLParam(3, 4)},
        Message{msg::kMButtonDown, mk::kMButton | mk::kShift, MakeLParam(5, 6)},
        Message{msg::kMouseMove, mk::kLButton | mk::kRButton, MakeLParam(7, 8)},
        Message{msg::kMouseMove, mk::kMButton | mk::kRButton, MakeLParam(7, 8)},
        Message{msg::kMouseMove, mk::kRButton, MakeLParam(7, 8)},
        Message{msg::kMouseMove, mk::kShift, MakeLParam(9, 10)},
    });
    // A button entry reads button, pressed, x, y, flags, with 0 for left, 1 for middle and 2 for
    // right; the flags 20 are the middle button's 16 plus Shift's 4. A drag names a single button
    // even when two are held: left wins over right, and middle wins over right. Shift alone holds
    // no button, so the last message is a plain move.
    EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnMouseButton 0,1,1,2,1", "OnMouseButton 2,0,3,4,0",
                                                "OnMouseButton 1,1,5,6,20", "OnMouseDrag 0,7,8", "OnMouseDrag 1,7,8",
                                                "OnMouseDrag 2,7,8", "OnMouseMove 9,10"));
}

TEST_F(WindowProcedure, DisabledInputDropsInputMessagesWithoutTheDefault) {
    // Must be set before the run, so that it is in force when the first scripted message arrives.
    app.disableInputInInit = true;
    RunScript({
        Message{msg::kKeyDown, vk::kF1, 0},
        Message{msg::kKeyUp, vk::kA, 0},
        Message{msg::kChar, 27, 0},
        Message{msg::kSysKeyDown, vk::kF10, 0},
        Message{msg::kMouseMove, 0, 0},
        Message{msg::kLButtonDown, 0, 0},
        Message{msg::kLButtonUp, 0, 0},
        Message{msg::kMButtonDown, 0, 0},
        Message{msg::kMButtonUp, 0, 0},
        Message{msg::kRButtonDown, 0, 0},
        Message{msg::kRButtonUp, 0, 0},
        Message{msg::kPaint, 0, 0},
    });
    // Eleven input messages vanish and only the paint gets through, so the switch covers input
    // alone. The default count below shows they were dropped, not handed on.
    EXPECT_THAT(app.HandlerCalls(), ElementsAre("OnPaint"));
    EXPECT_EQ(created->DefaultProcedureCalls().size(), 3u);  // only the creation messages
}

TEST_F(WindowProcedure, UnhandledMessagesGoToTheDefault) {
    RunScript({Message{msg::kSysKeyUp, vk::kF10, 0}, Message{msg::kLButtonDoubleClick, 0, 0}});
    EXPECT_THAT(app.HandlerCalls(), IsEmpty());
    // Three creation calls plus two scripted ones. This is an ASSERT because the lines below index
    // entries 3 and 4, which must exist.
    ASSERT_EQ(created->DefaultProcedureCalls().size(), 5u);
    EXPECT_EQ(created->DefaultProcedureCalls()[3].id, msg::kSysKeyUp);
    EXPECT_EQ(created->DefaultProcedureCalls()[4].id, msg::kLButtonDoubleClick);
}

TEST_F(WindowProcedure, EraseBackgroundAnswersOne) {
    RunScript({});
    // Called directly because the answer of WindowProc is not visible through a script; the empty
    // run is there to give app a window. On Windows, a nonzero answer to this message says the
    // background needs no further erasing.
    EXPECT_EQ(tessel::WindowProc(app.GetWindow(), msg::kEraseBackground, 0, 0), 1);
}

}  // namespace
