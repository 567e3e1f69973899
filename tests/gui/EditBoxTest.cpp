// The edit box: focus, typing, the caret and its measured place, held keys that repeat, and the text kept
// within the box.
#include "GuiFixture.h"

#include "core/GUI/DXEditBox.h"
#include "core/Renderer/SpriteNode.h"

namespace gui_test {
namespace {

using tessel::DXEditBox;

// Scan codes of keys, not characters: pressing 0x1E is what makes the box receive 'a'.
constexpr int kA = 0x1E, kB = 0x30, kSpace = 0x39, kEnter = 0x1C, kBackspace = 0x0E, kLeft = 0xCB, kRight = 0xCD;

class EditBoxes : public GuiFixture {
protected:
    // A 200-wide box at (80, 60), given the focus by a click.
    DXEditBox* FocusedBox(int width = 200) {
        DXEditBox* box = Dialog(1)->AddEditBox(9, 0.1f, 0.1f, width);
        // The click falls inside the box, 80..280 by 60..80 at the default width. The cursor then
        // leaves it, and the frame lets the controls react before the events are dropped, so a
        // test starts with the focus and an empty record.
        ClickAt(90, 65);
        MoveTo(700, 500);
        Frame();
        TakeEvents();
        return box;
    }
    // The key is down and up again before the frame runs, so a character has to come from the
    // recorded press and not from the key's state. Tests of the arrows and Backspace put a frame
    // between the two instead.
    void Type(int scanCode) {
        devices->KeyDown(scanCode);
        devices->KeyUp(scanCode);
        Frame();
    }
    // The clock moves first, so the update in this frame sees the time as passed.
    void StepThenFrame(double seconds) {
        clock.StepSeconds(seconds);
        Frame();
    }
};

TEST_F(EditBoxes, TheFactoryStretchesTheFrameToTheWidth) {
    DXEditBox* box = Dialog(1)->AddEditBox(9, 0.1f, 0.1f, 300);
    EXPECT_EQ(box->GetWidth(), 300);
    EXPECT_EQ(box->GetHeight(), 20);
    // The editbox sprite is 200 wide in the sheet, and 300 / 200 = 1.5. Only the width is
    // stretched; the height stays the sprite's 20.
    EXPECT_EQ(box->GetSprite()->scale[0], 1.5f);
    EXPECT_EQ(box->GetSprite()->GetPosition(), math::Vector3(80, 60, 0.1f));
}

TEST_F(EditBoxes, TypedCharactersGoInAtTheCaretAndSpacesTakeUpWidth) {
    DXEditBox* box = FocusedBox();
    Type(kA);
    Type(kB);
    Type(kSpace);
    EXPECT_EQ(box->GetText(), "ab ");
    EXPECT_EQ(box->GetCaret(), 3);
    // The space is measured as a dash, so three characters of 8 put the caret at 24, measured from
    // the start of the text.
    EXPECT_EQ(box->GetCaretX(), 24.0f) << "width of \"ab-\"";
    EXPECT_EQ(box->GetTextWidth(), 24);
    // A typed character raises 17 and then 18, both carrying the character. Type runs one frame
    // for a key, so the pairs follow one another.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{9, 17, 'a'}, {9, 18, 'a'}, {9, 17, 'b'}, {9, 18, 'b'},
                                                 {9, 17, ' '}, {9, 18, ' '}}));
}

TEST_F(EditBoxes, AnUpdateWithNothingTypedStillRaisesTheKeyEventWithZero) {
    FocusedBox();
    Frame();
    // Event 18 comes on an idle update too while the box has the focus. A listener must expect 0
    // and not take it for a key.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{9, 18, 0}}));
}

TEST_F(EditBoxes, EnterRaisesTheKeyEventWith13AndInsertsNothing) {
    DXEditBox* box = FocusedBox();
    Type(kEnter);
    EXPECT_EQ(box->GetText(), "");
    // There is no event 17 here: Enter is reported by 18 alone and is not offered as a character.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{9, 18, 13}}));
}

TEST_F(EditBoxes, WithoutTheFocusNothingIsTyped) {
    DXEditBox* box = FocusedBox();
    // A click away from the box takes its focus; the events of that click are dropped before the
    // key is typed.
    ClickAt(700, 500);
    TakeEvents();
    Type(kA);
    EXPECT_EQ(box->GetText(), "");
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(EditBoxes, ACharacterThatWouldOverflowIsRefusedYetOffered) {
    DXEditBox* box = FocusedBox(20);  // room for two characters of 8
    Type(kA);
    Type(kA);
    Type(kB);
    EXPECT_EQ(box->GetText(), "aa");
    EXPECT_EQ(box->GetCaret(), 2);
    const std::vector<Event> events = TakeEvents();
    // Three keys with two events each. The refused 'b' is the third, so its event 17 is at index
    // 4: 16 + 8 = 24 does not fit in 20, yet the listener still hears of it.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4], (Event{9, 17, 'b'}));
}

TEST_F(EditBoxes, TheCaretStaysWithinTheText) {
    DXEditBox* box = FocusedBox();
    Type(kA);
    Type(kB);
    // The steps build on one another, starting from "ab" with the caret at 2. Left runs 2, 1, 0
    // and stops there, Right runs back to 2 and stops, and the last Backspace removes the 'b'.
    struct Step {
        const char* what;
        int key;
        int caret;
        const char* text;
    } steps[] = {{"left", kLeft, 1, "ab"},       {"left", kLeft, 0, "ab"},
                 {"left at 0", kLeft, 0, "ab"},  {"backspace at 0", kBackspace, 0, "ab"},
                 {"right", kRight, 1, "ab"},     {"right", kRight, 2, "ab"},
                 {"right at end", kRight, 2, "ab"}, {"backspace", kBackspace, 1, "a"}};
    for (const Step& step : steps) {
        devices->KeyDown(step.key);
        Frame();
        devices->KeyUp(step.key);
        // The next key is a new press only when the 0.1 s repeat of the last one has run out;
        // without this wait it would be ignored.
        StepThenFrame(0.2);  // past the repeat wait
        EXPECT_EQ(box->GetCaret(), step.caret) << step.what;
        EXPECT_EQ(box->GetText(), step.text) << step.what;
    }
    EXPECT_EQ(box->GetCaretX(), 8.0f);
}

TEST_F(EditBoxes, HeldBackspaceRepeatsEveryTenthOfASecond) {
    DXEditBox* box = FocusedBox();
    box->SetText("abcdefgh");
    box->SetCaret(8);
    devices->KeyDown(kBackspace);
    Frame();
    EXPECT_EQ(box->GetText(), "abcdefg") << "at once";
    // One character goes at once and two more in the 0.24 s that follow, one for each full 0.1 s.
    // Eight letters less three leave "abcde".
    for (int frame = 1; frame <= 8; ++frame) StepThenFrame(0.03);  // 0.24 s held in all
    EXPECT_EQ(box->GetText(), "abcde") << "once more after each further 0.1 s";
    devices->KeyUp(kBackspace);
    // A full second passes after the release, enough for many repeats if the key still counted as
    // held.
    StepThenFrame(0.5);
    StepThenFrame(0.5);
    EXPECT_EQ(box->GetText(), "abcde");
}

TEST_F(EditBoxes, CharactersTypedWhileTheRepeatRunsAreNotRead) {
    DXEditBox* box = FocusedBox();
    // The caret has nowhere to go in an empty box, but the arrow still starts the repeat wait.
    devices->KeyDown(kRight);
    Frame();
    devices->KeyUp(kRight);
    StepThenFrame(0.02);
    // Only 0.02 s have passed since the arrow, so the 'a' is not inserted.
    Type(kA);  // within 0.1 s of the arrow
    EXPECT_EQ(box->GetText(), "");
}

TEST_F(EditBoxes, FramesShorterThanAMillisecondAddUpInTheRepeat) {
    DXEditBox* box = FocusedBox();
    box->SetText("abc");
    box->SetCaret(3);
    devices->KeyDown(kBackspace);
    Frame();
    // Cut to whole milliseconds, a frame of 0.9 ms would count as 0 and the key would never
    // repeat. The sum of 0.27 s gives two repeats, which with the first deletion empties "abc".
    for (int frame = 0; frame < 300; ++frame) StepThenFrame(0.0009);
    EXPECT_EQ(box->GetText(), "") << "0.27 s of 0.9 ms frames: two more repeats";
}

TEST_F(EditBoxes, InsertAndDeleteRefuseWhatDoesNotFit) {
    DXEditBox* box = Dialog(1)->AddEditBox(9, 0, 0, 40);
    box->InsertText("abcd");
    // The text is refused as a whole; the one further character that would fit is not inserted.
    box->InsertText("efg");  // 32 + 24 > 40
    EXPECT_EQ(box->GetText(), "abcd");
    // Asking for more characters than there are, or for a negative number, deletes nothing at all.
    box->DeleteText(5);
    box->DeleteText(-1);
    EXPECT_EQ(box->GetText(), "abcd");
    box->SetCaret(2);
    // Deletion works backwards from the caret: the two characters before it, "ab", go and the
    // caret moves from 2 to 0.
    box->DeleteText(2);
    EXPECT_EQ(box->GetText(), "cd");
    EXPECT_EQ(box->GetCaret(), 0);
    // Positions outside the two characters left are ignored, so the caret keeps its 0.
    box->SetCaret(3);
    box->SetCaret(-1);
    EXPECT_EQ(box->GetCaret(), 0);
}

TEST_F(EditBoxes, TextWrittenDirectlyKeepsTheOldWidthAndTheCaretWithinIt) {
    DXEditBox* box = Dialog(1)->AddEditBox(9, 0, 0, 200);
    box->InsertText("abcdef");
    // SetText writes the text without measuring it, so the width stays at 6 x 8 = 48. The caret,
    // which stood at 6, is brought back to the new length of 2.
    box->SetText("xy");
    EXPECT_EQ(box->GetTextWidth(), 48) << "measured again only by the next insertion or deletion";
    EXPECT_EQ(box->GetCaret(), 2);
    box->InsertText("z");
    EXPECT_EQ(box->GetText(), "xyz");
    EXPECT_EQ(box->GetTextWidth(), 24);
    box->SetText("");
    // Deleting from an empty text must leave the caret at 0, or the next insertion would start
    // outside the text.
    box->DeleteText(1);
    box->InsertText("q");
    EXPECT_EQ(box->GetText(), "q");
}

TEST_F(EditBoxes, RenderDrawsTheTextAndTheCaretClippedToTheBox) {
    DXEditBox* box = FocusedBox(40);
    // SetText does not check the width as InsertText does. These 32 characters measure 256 in a
    // box of 40, so the clip rectangle alone keeps the drawing inside.
    box->SetText("a long text written past the box");
    box->SetCaret(2);
    gui.Render();
    ASSERT_EQ(drawing.texts.size(), 2u);
    const tessel::DXRect clip{80, 60, 120, 80};
    EXPECT_EQ(drawing.texts[0].text, "a long text written past the box");
    EXPECT_EQ(drawing.texts[0].x, 80);
    EXPECT_EQ(drawing.texts[0].clip, clip);
    EXPECT_EQ(drawing.texts[0].colour, tessel::ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(drawing.texts[1].text, "|");
    // The text starts at 80 and the two characters before the caret take 16, with the space again
    // measured as a dash.
    EXPECT_EQ(drawing.texts[1].x, 96) << "after \"a-\"";
    EXPECT_EQ(drawing.texts[1].clip, clip);
    box->Release();
    // The recorded texts pile up from one render to the next, so they are cleared before counting
    // again.
    drawing.texts.clear();
    gui.Render();
    EXPECT_EQ(drawing.texts.size(), 1u) << "no caret without the focus";
}

TEST_F(EditBoxes, AHiddenBoxDoesNothing) {
    DXEditBox* box = Dialog(1)->AddEditBox(9, 0.1f, 0.1f, 200);
    box->SetVisible(false);
    EXPECT_EQ(box->GetSprite()->color.a, 0.0f);
    // This click would focus a visible box. The hidden one is neither pressed nor raises an event.
    ClickAt(90, 65);
    EXPECT_FALSE(box->IsPressed());
    EXPECT_TRUE(TakeEvents().empty());
    gui.Render();
    EXPECT_TRUE(drawing.texts.empty());
}

}  // namespace
}  // namespace gui_test
