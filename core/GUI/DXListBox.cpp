#include "core/GUI/DXListBox.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXVScrollbar.h"
#include "core/GUI/GUILayout.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

namespace tessel {
namespace {

constexpr int kLeftCtrlKey = 0x1D;
constexpr int kRightCtrlKey = 0x9D;

int ClampToCount(std::int64_t index, int count) {
    return static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(index, count)));
}

}  // namespace

DXListBox::DXListBox() {
    SetConsumeInput(false);
    GetInput()->MapActionToKey(ACTION_LEFT_CTRL, Key(kLeftCtrlKey));
    GetInput()->MapActionToKey(ACTION_RIGHT_CTRL, Key(kRightCtrlKey));
}

DXListItem* DXListBox::MakeRow(int id, const std::string& text) {
    auto* dialog = dynamic_cast<DXDialog*>(GetParent());
    if (dialog == nullptr) {
        std::cerr << "GUI: list box " << GetID() << " has no dialog to make row \"" << text << "\"\n";
        return nullptr;
    }
    if (spareRows_.empty()) return dialog->CreateListItem(id, text);
    DXListItem* row = spareRows_.back();
    spareRows_.pop_back();
    dialog->RefillListItem(row, id, text);
    return row;
}

DXListItem* DXListBox::AddItem(int id, const std::string& text) {
    DXListItem* row = MakeRow(id, text);
    if (row == nullptr) return nullptr;
    row->SetWidth(GetWidth());
    row->SetParent(this);
    row->SetVisible(IsVisible());
    row->SetPosition(NextInColumn(rows_.empty() ? nullptr : rows_.back(), GetPosition()));
    row->SetConsumeInput(false);
    rows_.push_back(row);
    GrowScrollRange(row);
    ShowRowWindow();
    ShowScrollbarWhileOverflowing();
    return row;
}

// As many rows fit as the height holds rows as high as the one added last (a row measured 0 high counts as
// one pixel); the rest overflow, and the list goes back to its top.
void DXListBox::GrowScrollRange(const DXListItem* added) {
    const int fit = GetHeight() / std::max(added->GetHeight(), 1);
    const int overflow = static_cast<int>(rows_.size()) - fit;
    if (overflow <= 0 || scrollbar_ == nullptr) return;
    scrollbar_->SetRange(0, overflow);
    scrollbar_->SetValue(0);
}

bool DXListBox::SelectItem(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        std::cerr << "GUI: list box " << GetID() << " has no row " << index << " (it has " << rows_.size()
                  << "); nothing is selected\n";
        return false;
    }
    rows_[static_cast<std::size_t>(index)]->SetSelected(true);
    return true;
}

void DXListBox::ClearSelection() {
    for (DXListItem* row : rows_) row->SetSelected(false);
}

void DXListBox::Clear() {
    for (DXListItem* row : rows_) {
        row->SetVisible(false);
        row->SetSelected(false);
        spareRows_.push_back(row);
    }
    rows_.clear();
    if (scrollbar_ == nullptr) return;
    scrollbar_->SetRange(0, 0);
    scrollbar_->SetValue(0);
    scrollbar_->SetVisible(false);
}

std::vector<DXListItem*> DXListBox::GetSelectedItems() const {
    std::vector<DXListItem*> selected;
    for (DXListItem* row : rows_)
        if (row->IsSelected()) selected.push_back(row);
    return selected;
}

void DXListBox::SetScrollbar(DXVScrollbar* scrollbar) {
    scrollbar_ = scrollbar;
    if (scrollbar_ == nullptr) return;
    scrollbar_->SetID(0);
    scrollbar_->SetCallback([this](DXControl* sender, int event, int a, int b) { OnListBoxEvent(sender, event, a, b); });
    scrollbar_->SetParent(this);
    const math::Vector3& at = GetPosition();
    scrollbar_->SetPosition(math::Vector3(at.x + static_cast<float>(GetWidth()), at.y, at.z));
    scrollbar_->SetVisible(false);
    scrollbar_->SetOpacity(0.0f);
}

void DXListBox::OnListBoxEvent(DXControl* sender, int event, int, int) {
    const bool scrolled = event == EVENT_SCROLL_UP || event == EVENT_SCROLL_DOWN || event == EVENT_SCROLL_TRACK;
    if (!scrolled || sender != scrollbar_ || sender->GetID() != 0) return;
    if (rows_.empty() || scrollbar_->GetMax() < 0) return;
    ShowRowWindow();
}

// The rows stand in a column moved up by the rows scrolled off the top; those and the rows past the window
// are hidden. Both ends of the window stay within the rows, whatever the bar holds.
void DXListBox::ShowRowWindow() {
    const int count = static_cast<int>(rows_.size());
    const int value = scrollbar_ ? scrollbar_->GetValue() : 0;
    const int max = scrollbar_ ? scrollbar_->GetMax() : 0;
    const int first = ClampToCount(value, count);
    const int end = std::max(first, ClampToCount(std::int64_t{value} - max + count, count));
    const math::Vector3& at = GetPosition();
    const float rowHeight = rows_.empty() ? 0.0f : static_cast<float>(rows_.back()->GetHeight());
    float y = at.y - rowHeight * static_cast<float>(value);
    for (int i = 0; i < count; ++i) {
        DXListItem* row = rows_[static_cast<std::size_t>(i)];
        row->SetPosition(math::Vector3(at.x, y, at.z));
        y += static_cast<float>(row->GetHeight());
        row->SetVisible(IsVisible() && i >= first && i < end);
    }
}

void DXListBox::ShowScrollbarWhileOverflowing() {
    if (scrollbar_) scrollbar_->SetVisible(IsVisible() && scrollbar_->GetMax() > 0);
}

void DXListBox::SetPosition(const math::Vector3& position) {
    DXControl::SetPosition(position);
    if (scrollbar_)
        scrollbar_->SetPosition(math::Vector3(position.x + static_cast<float>(GetWidth()), position.y, position.z));
    ShowRowWindow();
}

void DXListBox::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    ShowRowWindow();
    ShowScrollbarWhileOverflowing();
}

void DXListBox::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    for (DXListItem* row : rows_) row->Render(drawing);
}

// The base update and the bar's run even while the list is hidden; its rows only while it is shown.
void DXListBox::Update() {
    DXControl::Update();
    if (scrollbar_) {
        scrollbar_->Update();
        ShowScrollbarWhileOverflowing();
    }
    if (!IsVisible()) return;
    AnswerRowClicks();
    ShowRowWindow();
}

// The list holds the input context while its rows update, so their own queries see nothing. By index: a
// handler of the selection may clear or refill the list.
void DXListBox::AnswerRowClicks() {
    int x = 0, y = 0;
    DXInputManager::GetCursorPosition(x, y);
    TakeInput();
    Input* input = GetInput();
    multiSelect_ = input->IsActionDown(ACTION_LEFT_CTRL) || input->IsActionDown(ACTION_RIGHT_CTRL);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        DXListItem* row = rows_[i];
        row->Update();
        if (!row->IsVisible() || !row->Contains(x, y) || !input->WasActionPressed(ACTION_LEFT)) continue;
        if (!multiSelect_) ClearSelection();
        row->SetSelected(!row->IsSelected());
        RaiseEvent(EVENT_LIST_SELECT);
    }
    ReleaseInput();
}

}  // namespace tessel
