#include "core/GUI/DXControl.h"

#include "core/GUI/GUIDrawing.h"
#include "core/Input/DXInputManager.h"
#include "core/Singleton.h"

#include <algorithm>
#include <cmath>

namespace tessel {
namespace {

DXInputManager& InputService() { return Singleton<DXInputManager>::Instance(); }

int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

const ColorRGBA kBoundingBoxColour(1.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

DXControl::DXControl() : input_(InputService().CreateInput()) {
    input_->MapActionToMouse(ACTION_LEFT, Key(1));
    input_->MapActionToMouse(ACTION_MIDDLE, Key(3));
    input_->MapActionToMouse(ACTION_RIGHT, Key(2));
}

// The action map belongs to the input service, which deletes it when it is released.
DXControl::~DXControl() = default;

void DXControl::SetWidth(int width) {
    width_ = width;
    UpdateHitRect();
}

void DXControl::SetHeight(int height) {
    height_ = height;
    UpdateHitRect();
}

void DXControl::SetPosition(const math::Vector3& position) {
    position_ = position;
    UpdateHitRect();
}

void DXControl::UpdateHitRect() {
    x1_ = Truncate(position_.x);
    y1_ = Truncate(position_.y);
    x2_ = x1_ + width_;
    y2_ = y1_ + height_;
}

bool DXControl::Contains(int x, int y) const { return x >= x1_ && x <= x2_ && y >= y1_ && y <= y2_; }

void DXControl::SetColors(const ColorRGBA& defaultColor, const ColorRGBA& pressedColor, const ColorRGBA& hoverColor) {
    defaultColor_ = defaultColor;
    pressedColor_ = pressedColor;
    hoverColor_ = hoverColor;
}

void DXControl::RaiseEvent(int event, int a, int b) {
    if (callback_) callback_(this, event, a, b);
}

void DXControl::Press() {
    RaiseEvent(EVENT_PRESSED);
    pressed_ = true;
}

void DXControl::Release() {
    RaiseEvent(EVENT_RELEASED);
    pressed_ = false;
}

bool DXControl::TakeInput() { return InputService().TakeActiveInput(input_); }

void DXControl::ReleaseInput() { InputService().ReleaseActiveInput(input_); }

ColorRGBA DXControl::StateColor() {
    if (!mouseInside_) return defaultColor_;
    return input_->IsActionDown(ACTION_LEFT) ? pressedColor_ : hoverColor_;
}

// The queries answer only while this control's map is the active context; when another user keeps the
// context (the open console), the control sees no presses, but the cursor still moves in and out.
void DXControl::Update() {
    int x = 0, y = 0;
    DXInputManager::GetCursorPosition(x, y);
    TakeInput();
    const bool wasInside = mouseInside_;
    mouseInside_ = Contains(x, y);
    if (mouseInside_) {
        if (!wasInside) RaiseEvent(EVENT_MOUSE_ENTER);
        HandlePressInside();
    } else {
        if (input_->WasActionPressed(ACTION_LEFT)) Release();
        if (wasInside) RaiseEvent(EVENT_MOUSE_LEAVE);
    }
    ReleaseInput();
}

// A left or a right press inside: EVENT_CLICKED (when someone listens, who then owns the press), then the
// control takes the press. A left press also swallows a right press of the same frame.
void DXControl::HandlePressInside() {
    if (input_->WasActionPressed(ACTION_LEFT)) {
        if (callback_) {
            RaiseEvent(EVENT_CLICKED);
            if (consumeInput_) input_->ClearAction(ACTION_LEFT);
        }
        if (input_->WasActionPressed(ACTION_RIGHT) && consumeInput_) input_->ClearAction(ACTION_RIGHT);
        Press();
    } else if (input_->WasActionPressed(ACTION_RIGHT)) {
        if (callback_) {
            RaiseEvent(EVENT_CLICKED);
            if (consumeInput_) input_->ClearAction(ACTION_RIGHT);
        }
        Press();
    }
}

void DXControl::Render(GUIDrawing* drawing) {
    if (!visible_ || !showBoundingBox_ || drawing == nullptr) return;
    const float x = position_.x, y = position_.y;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    drawing->DrawLine2D(x, y, 0.0f, x + w, y, 0.0f, kBoundingBoxColour);
    drawing->DrawLine2D(x, y + h, 0.0f, x + w, y + h, 0.0f, kBoundingBoxColour);
    drawing->DrawLine2D(x, y, 0.0f, x, y + h, 0.0f, kBoundingBoxColour);
    drawing->DrawLine2D(x + w, y, 0.0f, x + w, y + h, 0.0f, kBoundingBoxColour);
}

DXRect DXControl::TextClip(GUIDrawing* drawing, int font, const std::string& text) const {
    const int left = Truncate(position_.x), top = Truncate(position_.y);
    const int bottom = top + std::max(height_, drawing->MeasureTextHeight(font, text));
    return DXRect{left, top, left + width_, bottom};
}

}  // namespace tessel
