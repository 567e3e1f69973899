// What the factories of the composite controls give each control and its parts from the dialog: parent,
// bounding-box flag, the sheet's colours on the parts that have images, and a copy of the dialog's listener
// at the time of making, which a click then reaches.
#include "CompositeFixture.h"

#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXSpriteSheet.h"

namespace gui_test {
namespace {

class CompositeFactories : public CompositeFixture {
protected:
    // A dialog that shows boxes and listens before its controls are made.
    tessel::DXDialog* ListeningDialog() {
        tessel::DXDialog* dialog = gui.CreateDlg(1, "compositeSheet");
        dialog->ShowBoundingBox(true);
        dialog->SetCallback(Recorder());
        return dialog;
    }
};

TEST_F(CompositeFactories, EachControlTakesTheDialogsFlagsAndListener) {
    struct Case {
        const char* what;
        std::function<tessel::DXControl*(tessel::DXDialog*)> add;
        bool hasParentAndBox;  // a scroll bar's factory gives it neither
        int clickX, clickY;
        int heardId;
    } cases[] = {
        {"scroll bar", [](tessel::DXDialog* d) { return d->AddVScrollbar(7, 0.1f, 0.1f, 100, 0, 4, 0); }, false, 85, 100, 7},
        {"list box", [](tessel::DXDialog* d) { return d->AddListBox(8, 0.1f, 0.1f, 100, 60); }, true, 120, 80, 8},
        {"drop list", [](tessel::DXDialog* d) { return d->AddDropList(9, 0.1f, 0.1f, 100, 80); }, true, 120, 70, 9},
        {"slider", [](tessel::DXDialog* d) { return d->AddSlider(10, 0.1f, 0.1f, 200, 0, 10, 0); }, true, 85, 60, 10},
    };
    for (const Case& k : cases) {
        SetUp();
        tessel::DXDialog* dialog = ListeningDialog();
        tessel::DXControl* control = k.add(dialog);
        dialog->SetVisible(true);
        EXPECT_EQ(control->GetParent(), k.hasParentAndBox ? dialog : nullptr) << k.what;
        EXPECT_EQ(control->IsBoundingBoxShown(), k.hasParentAndBox) << k.what;
        EXPECT_TRUE(control->GetCallback()) << k.what;
        ClickAt(k.clickX, k.clickY);
        bool heard = false;
        for (const Event& e : TakeEvents()) heard |= e.id == k.heardId && e.event == tessel::EVENT_CLICKED;
        EXPECT_TRUE(heard) << k.what;
        TearDown();
    }
}

TEST_F(CompositeFactories, PartsWithImagesTakeTheSheetsColoursAndTheListenerOfTheirMaking) {
    tessel::DXDialog* dialog = ListeningDialog();
    tessel::DXVScrollbar* bar = dialog->AddVScrollbar(7, 0.1f, 0.1f, 100, 0, 4, 0);
    tessel::DXDropList* drop = dialog->AddDropList(9, 0.5f, 0.1f, 100, 80);
    tessel::DXSlider* slider = dialog->AddSlider(10, 0.1f, 0.5f, 200, 0, 10, 0);
    drop->AddItem(1, "row");
    const tessel::DXSpriteSheet* sheet = gui.GetSpriteSheet("compositeSheet");
    std::vector<const tessel::DXControl*> parts{bar->GetUpArrow(), bar->GetDownArrow(), bar->GetThumb(),
                                                drop->GetArrow(),   drop->GetEditBox(),  slider->GetKnob(),
                                                drop->GetListBox()->GetItems()[0]};
    for (const tessel::DXControl* part : parts) {
        EXPECT_EQ(part->GetDefaultColor(), sheet->GetDefaultColor());
        EXPECT_EQ(part->GetPressedColor(), sheet->GetPressedColor());
        EXPECT_EQ(part->GetHoverColor(), sheet->GetHoverColor());
    }
    for (const tessel::DXControl* part : {parts[0], parts[1], parts[2], parts[5]})
        EXPECT_TRUE(part->GetCallback()) << "made while the dialog listened";
    EXPECT_FALSE(parts[6]->GetCallback()) << "a row never listens";
    EXPECT_EQ(slider->GetKnob()->GetID(), 10);
}

}  // namespace
}  // namespace gui_test
