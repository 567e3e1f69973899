/*
 * Turns a cursor position into a value and a value into a knob position; range_ does the
 * arithmetic for both over the same travel, the slider's width less the knob's. Update lets the
 * knob answer first, then FollowCursor tests the band, stores the value and raises the event, so a
 * handler already reads the new value. SetParts has to come before SetWidth, SetPosition and
 * SetVisible, because those skip absent parts and are not replayed when the parts arrive.
 */
#include "core/GUI/DXSlider.h"

#include "core/GUI/DXButton.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"
#include "core/Renderer/SpriteNode.h"

#include <cmath>

namespace tessel {
namespace {

constexpr float kKnobDepth = 0.1f;
// Under the knob in the back-to-front sprite order.
constexpr float kTrackDepth = 0.05f;
constexpr float kTrackPixels = 2.0f;
const ColorRGBA kTrackColour(0.0f, 0.0f, 0.0f, 1.0f);

int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

// A sheet that lacks the track's rectangle leaves its scale at 1 rather than dividing by nothing.
float ScaleTo(float size, int sourceSize) { return sourceSize != 0 ? size / static_cast<float>(sourceSize) : 1.0f; }

}  // namespace

void DXSlider::SetParts(DXButton* knob, SpriteNode* track) {
    knob_ = knob;
    track_ = track;
    if (track_ == nullptr) return;
    // Only the height is set here; the horizontal scale waits for SetWidth. A source rectangle 8
    // texels high gets the scale 2 / 8 = 0.25.
    track_->scale[1] = ScaleTo(kTrackPixels, track_->sourceRect[3] - track_->sourceRect[1]);
    track_->color = kTrackColour;
}

int DXSlider::KnobWidth() const { return knob_ ? knob_->GetWidth() : 0; }

int DXSlider::KnobHalfHeight() const { return knob_ ? knob_->GetHeight() / 2 : 0; }

void DXSlider::SetRange(int min, int max) { range_.SetRange(min, max); }

void DXSlider::SetValue(int value) {
    range_.SetValue(value);
    // The offset comes from the value range_ has just stored, not from the argument, so a value
    // outside the range cannot push the knob past the track.
    knobOffset_ = range_.Offset(GetWidth() - KnobWidth());
    MoveKnob();
}

void DXSlider::MoveKnob() {
    if (knob_ == nullptr) return;
    const math::Vector3& at = GetPosition();
    knob_->SetPosition(math::Vector3(at.x + knobOffset_, at.y - static_cast<float>(KnobHalfHeight()), kKnobDepth));
}

// Both edges are inclusive and the half height is rounded down. At (50, 100) with width 200 and a
// knob 21 high, the half is 10, so x runs from 50 to 250 and y from 90 to 111.
bool DXSlider::BarContains(int x, int y) const {
    const int left = Truncate(GetPosition().x);
    const int top = Truncate(GetPosition().y) - KnobHalfHeight();
    return x >= left && x <= left + GetWidth() && y >= top && y <= top + (knob_ ? knob_->GetHeight() : 0);
}

int DXSlider::ValueAt(int x) const {
    if (x < Truncate(GetPosition().x)) return range_.GetValue();
    return range_.ValueAt(GetPosition().x, GetWidth() - KnobWidth(), x);
}

void DXSlider::SetWidth(int width) {
    DXControl::SetWidth(width);
    if (track_) track_->scale[0] = ScaleTo(static_cast<float>(width), track_->sourceRect[2] - track_->sourceRect[0]);
}

void DXSlider::SetPosition(const math::Vector3& position) {
    DXControl::SetPosition(position);
    // knobOffset_ and the value are left alone, so the knob stands at its value again only after
    // the next SetValue.
    if (knob_)
        knob_->SetPosition(
            math::Vector3(position.x, position.y - static_cast<float>(KnobHalfHeight()), kKnobDepth));
    if (track_) track_->SetPosition(math::Vector3(position.x, position.y, kTrackDepth));
}

void DXSlider::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    if (knob_) {
        knob_->SetVisible(visible);
        knob_->SetOpacity(visible ? 1.0f : 0.0f);
    }
    if (track_) track_->SetAlpha(visible ? 1.0f : 0.0f);
}

void DXSlider::Render(GUIDrawing* drawing) {
    if (!IsVisible()) return;
    DXControl::Render(drawing);
    if (knob_) knob_->Render(drawing);
}

void DXSlider::Update() {
    if (!IsVisible()) return;
    DXControl::Update();
    if (knob_) knob_->Update();
    TakeInput();
    // The held button is asked about before the fresh press, so an update that sees both raises
    // the drag event first and the click second.
    FollowCursor(GetInput()->IsActionDown(ACTION_LEFT), EVENT_SLIDER_DRAG);
    FollowCursor(GetInput()->WasActionPressed(ACTION_LEFT), EVENT_CLICKED);
    ReleaseInput();
}

void DXSlider::FollowCursor(bool asked, int event) {
    if (!asked) return;
    int x = 0, y = 0;
    DXInputManager::GetCursorPosition(x, y);
    if (!BarContains(x, y)) return;
    SetValue(ValueAt(x));
    RaiseEvent(event);
}

}  // namespace tessel
