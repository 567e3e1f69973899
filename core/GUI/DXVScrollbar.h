#pragma once
// A vertical scroll bar: an up arrow at the top, a down arrow at the bottom and a thumb between them, all
// buttons of the sheet. The value lies in min..max; the thumb sits (track - thumb) / max × value below the
// up arrow. A click on an arrow steps the value by one (EVENT_SCROLL_UP / EVENT_SCROLL_DOWN, raised even at
// the limits), and holding the left button anywhere on the track sets the value from the cursor every
// update (EVENT_SCROLL_TRACK).
//
// The bar leaves presses to its parts: it takes none itself (consume-input is off), so the arrows, which
// lie inside it, see their clicks whether or not the bar has a listener.
#include "core/GUI/DXControl.h"
#include "core/GUI/ValueRange.h"

namespace tessel {

class DXButton;

class DXVScrollbar : public DXControl {
public:
    DXVScrollbar();

    // The three buttons, made and owned by the dialog.
    void SetParts(DXButton* upArrow, DXButton* downArrow, DXButton* thumb);
    DXButton* GetUpArrow() const { return upArrow_; }
    DXButton* GetDownArrow() const { return downArrow_; }
    DXButton* GetThumb() const { return thumb_; }

    // Stores the range and clamps the value into it; the thumb stays where it is until the next SetValue.
    void SetRange(int min, int max);
    // The value clamped into min..max, and the thumb's offset for it (at the top of the track while max <= 0).
    void SetValue(int value);
    int GetValue() const { return range_.GetValue(); }
    int GetMin() const { return range_.GetMin(); }
    int GetMax() const { return range_.GetMax(); }
    // Pixels from the bar's top to the thumb's top.
    float GetThumbOffset() const { return thumbOffset_; }

    // Between the arrows, edges included, over the bar's width.
    bool TrackContains(int x, int y) const;
    // The value whose cell of the track holds y; the current value off the track or where no cell holds it.
    int ValueAt(int y) const;

    // The bounding box, then the three buttons.
    void Render(GUIDrawing* drawing) override;
    void Update() override;
    // Lays the parts out along the new height.
    void SetHeight(int height) override;
    void SetPosition(const math::Vector3& position) override;
    void SetVisible(bool visible) override;

private:
    int Travel() const;
    int UpHeight() const;
    int DownHeight() const;
    void Step(int delta, int event);
    void FollowCursorOnTrack();

    DXButton* upArrow_ = nullptr;
    DXButton* downArrow_ = nullptr;
    DXButton* thumb_ = nullptr;
    float thumbOffset_ = 0.0f;
    ValueRange range_;
};

}  // namespace tessel
