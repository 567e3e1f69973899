#pragma once
// A list of text rows stacked downward, with its own vertical scroll bar to the right. It shows a window
// of as many rows as fit its height, starting at the scroll bar's value; the bar's max is the number of
// rows that do not fit, and the bar is shown while there are such rows and the list is shown. A click on a
// shown row selects it alone, or, with either Ctrl key held, toggles it and keeps the others
// (EVENT_LIST_SELECT).
//
// The rows are made by the list's dialog. Clear hides them and keeps them for the rows added next, so a
// list refilled again and again (the server list) makes no more rows than it ever held at once.
#include "core/GUI/DXControl.h"

#include <string>
#include <vector>

namespace tessel {

class DXListItem;
class DXVScrollbar;

class DXListBox : public DXControl {
public:
    // Actions of the list's own map: either Ctrl key.
    enum KeyAction : unsigned { ACTION_LEFT_CTRL = 24, ACTION_RIGHT_CTRL = 25 };

    DXListBox();

    // A row below the last one, as wide as the list; the bar's range grows when the rows overflow, and the
    // list returns to its top. Null, with a message, when the list has no dialog for a parent.
    DXListItem* AddItem(int id, const std::string& text);
    // Marks the row at `index` selected (no event). An index outside the rows is refused with a message.
    bool SelectItem(int index);
    void ClearSelection();
    // Hides the rows and empties the list (the rows are kept for reuse); the bar goes back to an empty range.
    void Clear();
    std::vector<DXListItem*> GetSelectedItems() const;
    const std::vector<DXListItem*>& GetItems() const { return rows_; }
    // How many rows the list has made in all, shown or kept for reuse.
    std::size_t GetRowsMade() const { return rows_.size() + spareRows_.size(); }

    // Takes the bar: it gets id 0, the list's scroll handler, the list as parent and a place at the list's
    // right, hidden.
    void SetScrollbar(DXVScrollbar* scrollbar);
    DXVScrollbar* GetScrollbar() const { return scrollbar_; }
    // The bar's handler: its arrows and track move the window of rows.
    void OnListBoxEvent(DXControl* sender, int event, int a, int b);
    // Either Ctrl key was held at the last update.
    bool IsMultiSelect() const { return multiSelect_; }

    // The bounding box, then every row.
    void Render(GUIDrawing* drawing) override;
    void Update() override;
    void SetPosition(const math::Vector3& position) override;
    void SetVisible(bool visible) override;

private:
    DXListItem* MakeRow(int id, const std::string& text);
    void GrowScrollRange(const DXListItem* added);
    void ShowRowWindow();
    void ShowScrollbarWhileOverflowing();
    void AnswerRowClicks();

    std::vector<DXListItem*> rows_;
    std::vector<DXListItem*> spareRows_;
    DXVScrollbar* scrollbar_ = nullptr;
    bool multiSelect_ = false;
};

}  // namespace tessel
