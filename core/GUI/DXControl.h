#pragma once
// The base of every control and of the dialog: an id, a size and a position on the screen, a hit rectangle
// (edges included), the three colours a control's sprite takes by state, its own action map for the mouse
// buttons, and the events every control raises from the mouse: enter and leave, press inside, press outside.
//
// Each control takes the input service's active context only for the length of its own queries, so every
// control in turn sees the frame's input; a control with a callback and consume-input on clears the press it
// took, so controls updated after it in the frame no longer see it.
#include "core/GUI/DXEventCallback.h"
#include "core/GUI/DXRect.h"
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"

#include <string>

namespace tessel {

class GUIDrawing;
class Input;

class DXControl {
public:
    // The actions of every control's map.
    enum MouseAction : unsigned { ACTION_LEFT = 0, ACTION_MIDDLE = 1, ACTION_RIGHT = 2 };

    DXControl();
    virtual ~DXControl();
    DXControl(const DXControl&) = delete;
    DXControl& operator=(const DXControl&) = delete;

    // Draws the bounding box when it is switched on; controls add their text.
    virtual void Render(GUIDrawing* drawing);
    // Hit test and the mouse events; see DXControl.cpp.
    virtual void Update();
    virtual void SetID(int id) { id_ = id; }
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    virtual void SetParent(DXControl* parent) { parent_ = parent; }
    virtual void SetPosition(const math::Vector3& position);
    virtual void SetCallback(DXEventCallback callback) { callback_ = std::move(callback); }
    virtual void ShowBoundingBox(bool show) { showBoundingBox_ = show; }
    virtual void SetVisible(bool visible) { visible_ = visible; }
    // Stored only; nothing of the GUI reads it.
    virtual void SetOpacity(float opacity) { opacity_ = opacity; }
    virtual void SetConsumeInput(bool consume) { consumeInput_ = consume; }

    int GetID() const { return id_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const math::Vector3& GetPosition() const { return position_; }
    DXControl* GetParent() const { return parent_; }
    const DXEventCallback& GetCallback() const { return callback_; }
    bool IsVisible() const { return visible_; }
    bool IsBoundingBoxShown() const { return showBoundingBox_; }
    bool GetConsumeInput() const { return consumeInput_; }
    float GetOpacity() const { return opacity_; }
    // The control took a press inside and has not lost it since; an edit box's keyboard focus.
    bool IsPressed() const { return pressed_; }
    // The cursor was inside at the last update.
    bool IsMouseInside() const { return mouseInside_; }
    // x1, y1, x2, y2 as left, top, right, bottom.
    DXRect GetHitRect() const { return DXRect{x1_, y1_, x2_, y2_}; }

    // Edges included: x1 <= x <= x2 and y1 <= y <= y2.
    bool Contains(int x, int y) const;
    // Event EVENT_PRESSED, and the control has the press (focus).
    void Press();
    // Event EVENT_RELEASED, and the control loses the press.
    void Release();

    void SetColors(const ColorRGBA& defaultColor, const ColorRGBA& pressedColor, const ColorRGBA& hoverColor);
    const ColorRGBA& GetDefaultColor() const { return defaultColor_; }
    const ColorRGBA& GetPressedColor() const { return pressedColor_; }
    const ColorRGBA& GetHoverColor() const { return hoverColor_; }

    Input* GetInput() const { return input_; }

protected:
    // Stores the size and leaves the hit rectangle's edges as they are.
    void StoreSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Calls the callback when it is set.
    void RaiseEvent(int event, int a = 0, int b = 0);
    // Takes the input service's active context when none is active; true when this control holds it.
    bool TakeInput();
    // Gives the context back when this control holds it.
    void ReleaseInput();
    // The colour of the control's sprite for this update: inside, the pressed colour while the left button is
    // held, else the hover colour; outside, the default colour. Asked while the control holds the context.
    ColorRGBA StateColor();
    // The text clip of a control: its position and its present size (a static text's follows its text even
    // where the hit rectangle has kept older edges), reaching down at least to where the renderer ends a line
    // of `text` drawn at the control's top.
    DXRect TextClip(GUIDrawing* drawing, int font, const std::string& text) const;

private:
    void UpdateHitRect();
    void HandlePressInside();

    int id_ = 0;
    int width_ = 0;
    int height_ = 0;
    math::Vector3 position_;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    ColorRGBA defaultColor_;
    ColorRGBA pressedColor_;
    ColorRGBA hoverColor_;
    Input* input_ = nullptr;
    bool mouseInside_ = false;
    bool pressed_ = false;
    bool showBoundingBox_ = false;
    bool visible_ = true;
    bool consumeInput_ = true;
    DXEventCallback callback_;
    DXControl* parent_ = nullptr;
    float opacity_ = 1.0f;
};

}  // namespace tessel
