// Every control with an image tints it by state: the default colour outside, the hover colour under the
// cursor, the pressed colour while the left button is held over it.
#include "GuiFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/Renderer/SpriteNode.h"

#include <functional>

namespace gui_test {
namespace {

using tessel::ColorRGBA;
using tessel::DXDialog;
using tessel::DXSpriteControl;

const ColorRGBA kDefault(0.5f, 0.5f, 0.5f, 1), kPressed(1, 0, 0, 1), kHover(0, 1, 0, 1);

struct Kind {
    const char* name;
    std::function<DXSpriteControl*(DXDialog*)> make;  // placed so that (85, 68) is inside, (700, 500) outside
};

const Kind kKinds[] = {
    {"button", [](DXDialog* d) { return d->AddButton(1, 0.1f, 0.1f, "OK"); }},
    {"edit box", [](DXDialog* d) { return d->AddEditBox(1, 0.1f, 0.1f, 100); }},
    {"check box", [](DXDialog* d) { return d->AddCheckBoxGroup(1, 0.1f, 0.1f)->AddBox(2); }},
    {"radio button", [](DXDialog* d) { return d->AddRadioGroup(1, 0.1f, 0.1f)->AddRadio(2); }},
};

class ColourByState : public GuiFixture {};

TEST_F(ColourByState, EachStateShowsItsColour) {
    struct Step {
        const char* what;
        int x, y;
        bool held;
        ColorRGBA colour;
    } steps[] = {{"outside", 700, 500, false, kDefault},
                 {"inside", 85, 68, false, kHover},
                 // The control's listener took the press, and with it the button's held state, for this frame.
                 {"inside, pressed", 85, 68, true, kHover},
                 {"inside, held", 85, 68, true, kPressed},
                 {"held and dragged out", 700, 500, true, kDefault},
                 {"held and back in", 85, 68, true, kPressed},
                 {"let go inside", 85, 68, false, kHover}};
    for (const Kind& kind : kKinds) {
        SetUp();
        DXSpriteControl* control = kind.make(Dialog(1));
        for (const Step& step : steps) {
            MoveTo(step.x, step.y);
            step.held ? Down() : Up();
            Frame();
            EXPECT_EQ(control->GetSprite()->color, step.colour) << kind.name << ": " << step.what;
        }
        TearDown();
    }
}

TEST_F(ColourByState, WithoutAListenerThePressFrameShowsThePressedColour) {
    for (const Kind& kind : kKinds) {
        SetUp();
        DXSpriteControl* control = kind.make(gui.CreateDlg(1, "testSheet"));
        MoveTo(85, 68);
        Down();
        Frame();
        EXPECT_EQ(control->GetSprite()->color, kPressed) << kind.name;
        TearDown();
    }
}

}  // namespace
}  // namespace gui_test
