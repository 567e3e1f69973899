/*
 * Keeps a vertical scroll bar's value and lays out its arrows and thumb to match. The value lives
 * in range_; SetValue turns it into thumbOffset_, which Update applies to the thumb. Update
 * answers the arrows first and reads a held left button on the track last, so the cursor has the
 * final say on the value.
 */
#include "core/GUI/DXVScrollbar.h"

#include "core/GUI/DXButton.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"

#include <cmath>

namespace tessel {
namespace {

int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

DXVScrollbar::DXVScrollbar() { SetConsumeInput(false); }

void DXVScrollbar::SetParts(DXButton* upArrow, DXButton* downArrow, DXButton* thumb) {
    upArrow_ = upArrow;
    downArrow_ = downArrow;
    thumb_ = thumb;
}

int DXVScrollbar::UpHeight() const { return upArrow_ ? upArrow_->GetHeight() : 0; }

int DXVScrollbar::DownHeight() const { return downArrow_ ? downArrow_->GetHeight() : 0; }

// Pixels the thumb's top can move: a bar 200 high with arrows and thumb of 20 each leaves 140.
int DXVScrollbar::Travel() const { return GetHeight() - UpHeight() - DownHeight() - (thumb_ ? thumb_->GetHeight() : 0); }

void DXVScrollbar::SetRange(int min, int max) { range_.SetRange(min, max); }

void DXVScrollbar::SetValue(int value) {
    range_.SetValue(value);
    // With 140 pixels of travel, an up arrow of 20 and a max of 10, value 5 gives 140 / 10 × 5 +
    // 20 = 90.
    thumbOffset_ = range_.Offset(Travel()) + static_cast<float>(UpHeight());
}

bool DXVScrollbar::TrackContains(int x, int y) const {
    const int left = Truncate(GetPosition().x), top = Truncate(GetPosition().y);
    return x >= left && x <= left + GetWidth() && y >= top + UpHeight() && y <= top + GetHeight() - DownHeight();
}

int DXVScrollbar::ValueAt(int y) const {
    const float trackTop = GetPosition().y + static_cast<float>(UpHeight());
    const float trackBottom = GetPosition().y + static_cast<float>(GetHeight() - DownHeight());
    if (static_cast<float>(y) < trackTop || static_cast<float>(y) > trackBottom) return range_.GetValue();
    return range_.ValueAt(trackTop, Travel(), y);
}

void DXVScrollbar::SetHeight(int height) {
    DXControl::SetHeight(height);
    if (!upArrow_ || !downArrow_ || !thumb_) return;
    const math::Vector3& at = GetPosition();
    upArrow_->SetPosition(at);
    downArrow_->SetPosition(math::Vector3(at.x, at.y + static_cast<float>(height - DownHeight()), at.z));
    // The thumb goes to the top of the track whatever the value; the next Update of a shown bar
    // puts it back at thumbOffset_.
    thumb_->SetPosition(math::Vector3(at.x, at.y + static_cast<float>(UpHeight()), at.z));
}

void DXVScrollbar::SetPosition(const math::Vector3& position) {
    DXControl::SetPosition(position);
    // The height does not change here; the call makes the parts follow the bar.
    SetHeight(GetHeight());
}

void DXVScrollbar::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    for (DXButton* part : {upArrow_, downArrow_, thumb_})
        if (part) part->SetVisible(visible);
}

void DXVScrollbar::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    for (DXButton* part : {upArrow_, downArrow_, thumb_})
        if (part) part->Render(drawing);
}

// The base events run even while the bar is hidden; its parts answer only while it is shown.
void DXVScrollbar::Update() {
    DXControl::Update();
    if (!IsVisible() || !upArrow_ || !downArrow_ || !thumb_) return;
    upArrow_->Update();
    if (upArrow_->WasClicked()) Step(-1, EVENT_SCROLL_UP);
    downArrow_->Update();
    if (downArrow_->WasClicked()) Step(+1, EVENT_SCROLL_DOWN);
    const math::Vector3& at = GetPosition();
    // Placed before the track is read, so a value picked from the cursor below moves the thumb on
    // the next update.
    thumb_->SetPosition(math::Vector3(at.x, at.y + thumbOffset_, at.z));
    thumb_->Update();
    FollowCursorOnTrack();
}

void DXVScrollbar::Step(int delta, int event) {
    // Stepped may run one past the range; SetValue clamps it.
    SetValue(range_.Stepped(delta));
    RaiseEvent(event);
}

void DXVScrollbar::FollowCursorOnTrack() {
    TakeInput();
    if (GetInput()->IsActionDown(ACTION_LEFT)) {
        int x = 0, y = 0;
        DXInputManager::GetCursorPosition(x, y);
        if (TrackContains(x, y)) {
            SetValue(ValueAt(y));
            RaiseEvent(EVENT_SCROLL_TRACK);
        }
    }
    ReleaseInput();
}

}  // namespace tessel
