/*
 * Combines an edit box, an arrow button and a list box into one control by forwarding position,
 * size, callback and visibility to them. Update runs the arrow first, then the list, then the edit
 * box, and finally copies the first selected row's text into the edit box. The list's own
 * visibility is the only record of whether the drop list is open. The parts are plain pointers and
 * may be null, in which case calls for them are skipped.
 */
#include "core/GUI/DXDropList.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"

namespace tessel {

DXDropList::DXDropList() { SetConsumeInput(false); }

void DXDropList::SetParts(DXButton* arrow, DXEditBox* editBox) {
    arrow_ = arrow;
    editBox_ = editBox;
}

void DXDropList::SetListBox(DXListBox* listBox) {
    listBox_ = listBox;
    if (listBox_ == nullptr) return;
    // The id is copied once, here, so the drop list needs its id before it gets its list.
    listBox_->SetID(GetID());
    listBox_->SetVisible(false);
    listBox_->SetConsumeInput(false);
}

bool DXDropList::IsOpen() const { return listBox_ && listBox_->IsVisible(); }

DXListItem* DXDropList::AddItem(int id, const std::string& text) {
    return listBox_ ? listBox_->AddItem(id, text) : nullptr;
}

bool DXDropList::SelectItem(int index) { return listBox_ && listBox_->SelectItem(index); }

void DXDropList::ClearSelection() {
    if (listBox_) listBox_->ClearSelection();
}

void DXDropList::Clear() {
    if (editBox_) {
        editBox_->SetText(std::string());
        editBox_->SetCaret(0);
    }
    if (listBox_) listBox_->Clear();
}

std::vector<DXListItem*> DXDropList::GetSelectedItems() const {
    return listBox_ ? listBox_->GetSelectedItems() : std::vector<DXListItem*>();
}

void DXDropList::SetWidth(int width) {
    DXControl::SetWidth(width);
    if (editBox_) {
        editBox_->SetWidth(width);
        editBox_->SetPosition(GetPosition());
    }
    if (listBox_) listBox_->SetWidth(width);
    const math::Vector3& at = GetPosition();
    // The arrow starts where the width ends: at x 100 with width 80 it stands at 180.
    if (arrow_) arrow_->SetPosition(math::Vector3(at.x + static_cast<float>(width), at.y, at.z));
}

void DXDropList::SetHeight(int height) {
    DXControl::SetHeight(height);
    if (listBox_) listBox_->SetHeight(height - (editBox_ ? editBox_->GetHeight() : 0));
}

void DXDropList::SetPosition(const math::Vector3& position) {
    DXControl::SetPosition(position);
    // The offsets come from the edit box's current size, so it has to be sized first. For position
    // (100, 50) and an edit box of 80 by 20, the arrow goes to (180, 50) and the list to (100,
    // 70).
    const float editWidth = editBox_ ? static_cast<float>(editBox_->GetWidth()) : 0.0f;
    const float editHeight = editBox_ ? static_cast<float>(editBox_->GetHeight()) : 0.0f;
    if (editBox_) editBox_->SetPosition(position);
    if (arrow_) arrow_->SetPosition(math::Vector3(position.x + editWidth, position.y, position.z));
    if (listBox_) listBox_->SetPosition(math::Vector3(position.x, position.y + editHeight, position.z));
}

void DXDropList::SetCallback(DXEventCallback callback) {
    DXControl::SetCallback(callback);
    if (arrow_) arrow_->SetCallback(callback);
    if (editBox_) editBox_->SetCallback(callback);
    if (listBox_) listBox_->SetCallback(callback);
}

void DXDropList::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    if (editBox_) editBox_->SetVisible(visible);
    if (arrow_) arrow_->SetVisible(visible);
    if (listBox_) listBox_->SetVisible(false);
}

void DXDropList::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    if (editBox_) editBox_->Render(drawing);
    if (listBox_) listBox_->Render(drawing);
    if (arrow_) arrow_->Render(drawing);
}

void DXDropList::Update() {
    DXControl::Update();
    if (!arrow_ || !editBox_ || !listBox_) return;
    arrow_->Update();
    // Toggled before the list's update, so a list just opened is updated as open in this same
    // pass.
    if (arrow_->WasClicked()) listBox_->SetVisible(!listBox_->IsVisible());
    listBox_->Update();
    editBox_->Update();
    ShowChosenRow();
}

// The chosen row's text is written over whatever the box holds, every update; a click on that row while the
// list is open closes it.
void DXDropList::ShowChosenRow() {
    const std::vector<DXListItem*> selected = listBox_->GetSelectedItems();
    // With no row chosen the box keeps its text, so typed characters last only then.
    if (selected.empty()) return;
    DXListItem* chosen = selected.front();
    const std::string text = chosen->GetText();
    editBox_->SetText(text);
    // Has to follow SetText, because SetCaret ignores a position beyond the current text.
    editBox_->SetCaret(static_cast<int>(text.size()));
    if (!listBox_->IsVisible()) return;
    TakeInput();
    int x = 0, y = 0;
    DXInputManager::GetCursorPosition(x, y);
    if (chosen->Contains(x, y) && GetInput()->WasActionPressed(ACTION_LEFT)) listBox_->SetVisible(false);
    ReleaseInput();
}

}  // namespace tessel
