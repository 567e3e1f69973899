#pragma once
// The GUI fixture with a sheet that has the composite controls' images: arrows 10 x 10, a thumb 10 wide and
// 20 high (also the list rows' highlight and the slider's track) and a slider knob 20 x 10. Dialogs are
// built first and given the recorder afterwards, as the program's states do, so the parts made by the
// factories keep the empty callback they were made with.
#include "GuiFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXVScrollbar.h"
#include "core/Renderer/SpriteNode.h"

#include <functional>

namespace gui_test {

constexpr const char* kCompositeSheet = R"(
compositeSheet = {
    spriteSheet = "composite.dds",
    defaultColor = { 0.5, 0.5, 0.5, 1 },
    pressedColor = { 1, 0, 0, 1 },
    hoverColor = { 0, 1, 0, 1 },
    button = { 0, 0, 100, 20 },
    editbox = { 0, 20, 200, 40 },
    arrowUp = { 0, 40, 10, 50 },
    arrowDown = { 10, 40, 20, 50 },
    thumb = { 20, 40, 30, 60 },
    slider = { 30, 40, 50, 50 },
}
)";

class CompositeFixture : public GuiFixture {
protected:
    static constexpr int kArrow = 10, kThumbHeight = 20, kRow = FakeDrawing::kTextHeight;

    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoString(kCompositeSheet), 0);
        ASSERT_TRUE(gui.AddSpriteSheet("compositeSheet"));
    }

    // A dialog filled by `build`, then given the recorder and shown.
    tessel::DXDialog* Built(const std::function<void(tessel::DXDialog*)>& build, int id = 1) {
        tessel::DXDialog* dialog = gui.CreateDlg(id, "compositeSheet");
        build(dialog);
        dialog->SetCallback(Recorder());
        dialog->SetVisible(true);
        return dialog;
    }

    // Only the events of one sender id.
    std::vector<Event> TakeEventsOf(int id) {
        std::vector<Event> of;
        for (const Event& e : TakeEvents())
            if (e.id == id) of.push_back(e);
        return of;
    }

    // The centre of a control's hit rectangle.
    static void CentreOf(const tessel::DXControl* control, int& x, int& y) {
        const tessel::DXRect r = control->GetHitRect();
        x = (r.left + r.right) / 2;
        y = (r.top + r.bottom) / 2;
    }
    void ClickOn(const tessel::DXControl* control) {
        int x = 0, y = 0;
        CentreOf(control, x, y);
        ClickAt(x, y);
    }

    static std::vector<bool> Shown(const tessel::DXListBox* list) {
        std::vector<bool> shown;
        for (const tessel::DXListItem* row : list->GetItems()) shown.push_back(row->IsVisible());
        return shown;
    }
    static std::vector<bool> Selected(const tessel::DXListBox* list) {
        std::vector<bool> selected;
        for (const tessel::DXListItem* row : list->GetItems()) selected.push_back(row->IsSelected());
        return selected;
    }
};

}  // namespace gui_test
