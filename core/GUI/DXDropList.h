#pragma once
// A drop list: an edit box showing the chosen row (the first selected one), an arrow button to its right
// that opens and closes a list box below it, and that list. A click on the chosen row closes the list. The
// drop list passes its callback to its three parts, so the list's EVENT_LIST_SELECT reaches the listener
// with the drop list's id (the list has it); the arrow reports with id 1.
#include "core/GUI/DXControl.h"

#include <string>
#include <vector>

namespace tessel {

class DXButton;
class DXEditBox;
class DXListBox;
class DXListItem;

class DXDropList : public DXControl {
public:
    DXDropList();

    // The arrow and the edit box, made and owned by the dialog.
    void SetParts(DXButton* arrow, DXEditBox* editBox);
    // Takes the list: it gets the drop list's id, is hidden and leaves presses to the rest.
    void SetListBox(DXListBox* listBox);
    DXButton* GetArrow() const { return arrow_; }
    DXEditBox* GetEditBox() const { return editBox_; }
    DXListBox* GetListBox() const { return listBox_; }
    bool IsOpen() const;

    DXListItem* AddItem(int id, const std::string& text);
    // The list's SelectItem: an index outside its rows is refused.
    bool SelectItem(int index);
    void ClearSelection();
    // Empties the edit box and the list.
    void Clear();
    std::vector<DXListItem*> GetSelectedItems() const;

    // The bounding box, then the edit box, the list and the arrow.
    void Render(GUIDrawing* drawing) override;
    // Runs whether or not the drop list is shown.
    void Update() override;
    void SetWidth(int width) override;
    // The list takes what the edit box leaves of the height.
    void SetHeight(int height) override;
    void SetPosition(const math::Vector3& position) override;
    void SetCallback(DXEventCallback callback) override;
    // The edit box and the arrow follow; the list closes either way.
    void SetVisible(bool visible) override;

private:
    void ShowChosenRow();

    DXButton* arrow_ = nullptr;
    DXEditBox* editBox_ = nullptr;
    DXListBox* listBox_ = nullptr;
};

}  // namespace tessel
