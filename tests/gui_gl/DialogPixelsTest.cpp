// A dialog holding a button, an edit box, check boxes, radio buttons and texts, drawn by the program's renderer
// on OpenGL from the generated "commoncontrols.dds" and read back: each control's image in each of its states
// is the sheet's texel tinted with the state's colour from the client's sheet table, the toggles show their
// marks, and text stays inside its control. Input comes from scripted devices, so the window stays hidden.
#include "GuiPixelFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXStaticText.h"

namespace gui_gl_test {
namespace {

// Where each control's sprite's top-left corner is, in pixels of the back buffer.
constexpr Point kButton{16, 16}, kEdit{16, 64}, kBoxes{16, 112}, kRadios{96, 112}, kText{200, 16}, kNarrow{16, 196};
constexpr int kToggleSize = 32;

class DialogPixels : public GuiPixelFixture {
protected:
    void SetUp() override {
        GuiPixelFixture::SetUp();
        if (!HasFatalFailure()) BuildDialog();
    }

    // No callback: nobody takes a press, so a control shows the pressed colour in the frame of the press and the
    // toggles toggle themselves.
    void BuildDialog() {
        tessel::DXDialog* dialog = gui.CreateDlg(1, "commonControls");
        button = dialog->AddButton(1, X(kButton), Y(kButton), "OK");
        edit = dialog->AddEditBox(2, X(kEdit), Y(kEdit), 256);
        tessel::DXCheckBoxGroup* boxes = dialog->AddCheckBoxGroup(3, X(kBoxes), Y(kBoxes));
        boxes->SetConsumeInput(false);
        box = boxes->AddBox(4);
        checkedBox = boxes->AddBox(5);
        checkedBox->Check();
        tessel::DXRadioGroup* radios = dialog->AddRadioGroup(6, X(kRadios), Y(kRadios));
        radio = radios->AddRadio(7);
        selectedRadio = radios->AddRadio(8);
        selectedRadio->Select();
        radios->SetSelected(selectedRadio);
        text = dialog->AddStaticText(9, X(kText), Y(kText), "Text");
        narrow = dialog->AddEditBox(10, X(kNarrow), Y(kNarrow), 64);
        narrow->SetText("WWWWWWWWWWWWWWWWWWWW");
        dialog->SetVisible(true);
        ASSERT_NE(button->GetSprite()->texture, nullptr) << "commoncontrols.dds was not generated into the run tree";
    }

    tessel::DXButton* button = nullptr;
    tessel::DXEditBox* edit = nullptr;
    tessel::DXCheckBox* box = nullptr;
    tessel::DXCheckBox* checkedBox = nullptr;
    tessel::DXRadioButton* radio = nullptr;
    tessel::DXRadioButton* selectedRadio = nullptr;
    tessel::DXStaticText* text = nullptr;
    tessel::DXEditBox* narrow = nullptr;
};

// Probe points inside flat parts of each image: the button's face, the edit box's and check box's frames (the
// edit box's on its right, away from the caret a held box shows at its left), the radio button's ring.
struct Probe {
    const char* sprite;
    int dx, dy;
};
constexpr Probe kButtonFace{"button", 8, 8}, kEditFrame{"editbox", 254, 16}, kBoxRim{"unchecked", 5, 16},
    kRadioRing{"radioUnselect", 25, 16};

TEST_F(DialogPixels, EveryControlAtRestShowsTheDefaultTint) {
    Frame(300, 230, false);
    SavePicture("at-rest");
    EXPECT_TRUE(testsupport::Near(At(kButton, 8, 8), Tinted("button", 8, 8, Rest())));
    EXPECT_TRUE(testsupport::Near(At(kEdit, 1, 16), Tinted("editbox", 1, 16, Rest())));
    for (int row = 0; row < 2; ++row) {
        const Point boxAt{kBoxes.x, kBoxes.y + row * kToggleSize}, radioAt{kRadios.x, kRadios.y + row * kToggleSize};
        EXPECT_TRUE(testsupport::Near(At(boxAt, 5, 16), Tinted("unchecked", 5, 16, Rest()))) << "box " << row;
        EXPECT_TRUE(testsupport::Near(At(radioAt, 25, 16), Tinted("radioUnselect", 25, 16, Rest())))
            << "radio " << row;
    }
}

TEST_F(DialogPixels, EachControlShowsTheHoverAndThePressedTintUnderTheCursor) {
    struct Case {
        const char* what;
        Point origin;
        Probe probe;
    } cases[] = {{"button", kButton, kButtonFace},
                 {"edit box", kEdit, kEditFrame},
                 {"check box", kBoxes, kBoxRim},
                 {"radio button", kRadios, kRadioRing}};
    for (const Case& k : cases) {
        const int cx = k.origin.x + 10, cy = k.origin.y + 10;
        Frame(cx, cy, false);
        SavePicture(std::string(k.what) + " hover");
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Hover())))
            << k.what << " under the cursor";
        Frame(cx, cy, true);
        SavePicture(std::string(k.what) + " held");
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Held())))
            << k.what << " held";
        Frame(cx, cy, false);
        Frame(300, 230, false);
        EXPECT_TRUE(testsupport::Near(At(k.origin, k.probe.dx, k.probe.dy),
                                      Tinted(k.probe.sprite, k.probe.dx, k.probe.dy, Rest())))
            << k.what << " left";
    }
}

TEST_F(DialogPixels, TheTogglesShowTheirMarksAndAClickMovesThem) {
    const Point second{kBoxes.x, kBoxes.y + kToggleSize}, secondRadio{kRadios.x, kRadios.y + kToggleSize};
    auto boxMark = [&](Point at) { return PixelsAbove(100, at.x + 7, at.y + 7, at.x + 25, at.y + 25); };
    Frame(300, 230, false);
    EXPECT_EQ(boxMark(kBoxes), 0) << "unchecked";
    EXPECT_GT(boxMark(second), 20) << "checked";
    EXPECT_TRUE(testsupport::Near(At(secondRadio, 16, 16), Tinted("radioSelect", 16, 16, Rest()))) << "the dot";
    EXPECT_TRUE(testsupport::Near(At(kRadios, 16, 16), Tinted("radioUnselect", 16, 16, Rest()))) << "no dot";

    Frame(kBoxes.x + 10, kBoxes.y + 10, true);  // click the unchecked box
    Frame(kRadios.x + 10, kRadios.y + 10, false);
    Frame(kRadios.x + 10, kRadios.y + 10, true);  // and the unselected radio button
    Frame(300, 230, false);
    SavePicture("after-clicks");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_GT(boxMark(kBoxes), 20) << "checked by the click";
    EXPECT_TRUE(testsupport::Near(At(kRadios, 16, 16), Tinted("radioSelect", 16, 16, Rest()))) << "selected";
    EXPECT_TRUE(testsupport::Near(At(secondRadio, 16, 16), Tinted("radioUnselect", 16, 16, Rest())))
        << "the other lost its dot";
}

TEST_F(DialogPixels, TextIsDrawnInsideItsControlAndNoFurther) {
    Frame(300, 230, false);
    SavePicture("text");
    const int textBottom = kText.y + text->GetHeight();
    EXPECT_GT(BrightPixels(kText.x, kText.y, kText.x + text->GetWidth(), textBottom), 10) << "the static text";
    EXPECT_GT(BrightPixels(kButton.x, kButton.y, kButton.x + 128, kButton.y + 40), 10) << "the button's label";
    const int right = kNarrow.x + narrow->GetWidth();
    EXPECT_GT(BrightPixels(kNarrow.x, kNarrow.y, right, kHeight), 20) << "the narrow box's text";
    EXPECT_EQ(BrightPixels(right + 1, kNarrow.y, kWidth, kHeight), 0) << "nothing of it past the box";
}

// Where text is placed in its control: a button's label is centred on the button, so its ink's middle row lies
// in the middle third of the button's height; an edit box's text lies within the box, none of it below.
TEST_F(DialogPixels, AButtonsLabelIsCentredOnItAndAnEditBoxsTextLiesInTheBox) {
    edit->SetText("Ada");
    Frame(300, 230, false);
    SavePicture("text-placement");
    const int buttonBottom = kButton.y + button->GetHeight(), buttonRight = kButton.x + button->GetWidth();
    int inkRows = 0, rowSum = 0;
    for (int y = 0; y < kEdit.y; ++y) {
        const int ink = BrightPixels(kButton.x, y, buttonRight, y + 1);
        inkRows += ink;
        rowSum += ink * y;
    }
    ASSERT_GT(inkRows, 10) << "the button's label";
    const int inkMiddle = rowSum / inkRows, third = button->GetHeight() / 3;
    EXPECT_GE(inkMiddle, kButton.y + third) << "the label's ink is centred on row " << inkMiddle;
    EXPECT_LE(inkMiddle, buttonBottom - third) << "the label's ink is centred on row " << inkMiddle;

    const int editBottom = kEdit.y + edit->GetHeight(), editRight = kEdit.x + edit->GetWidth();
    EXPECT_GT(BrightPixels(kEdit.x, kEdit.y, editRight, editBottom), 10) << "the edit box's text";
    EXPECT_EQ(BrightPixels(kEdit.x, editBottom, editRight, kBoxes.y), 0) << "nothing of it below the box";
}

}  // namespace
}  // namespace gui_gl_test
