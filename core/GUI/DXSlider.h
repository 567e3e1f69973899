#pragma once
// A horizontal slider: a knob button (the sheet's "slider") on a black track two pixels high (the sheet's
// "thumb" squeezed). The value lies in min..max; the knob's left edge sits (width - knob) / max × value
// right of the slider's left edge, centred on the track vertically. Holding the left button over the band
// the knob moves in sets the value from the cursor every update (EVENT_SLIDER_DRAG); a press there raises
// EVENT_CLICKED after setting it.
//
// The knob is a button with the slider's id: with a listener of its own it takes the press that lands on
// it, and the slider follows the cursor from the next update.
#include "core/GUI/DXControl.h"
#include "core/GUI/ValueRange.h"

namespace tessel {

class DXButton;
class SpriteNode;

class DXSlider : public DXControl {
public:
    // The knob, made and owned by the dialog, and the track sprite, which turns black and 2 pixels high.
    void SetParts(DXButton* knob, SpriteNode* track);
    DXButton* GetKnob() const { return knob_; }
    SpriteNode* GetTrack() const { return track_; }

    // Stores the range and clamps the value into it; the knob stays where it is until the next SetValue.
    void SetRange(int min, int max);
    // The value clamped into min..max, and the knob moved to it (at the left end while max <= 0).
    void SetValue(int value);
    int GetValue() const { return range_.GetValue(); }
    int GetMin() const { return range_.GetMin(); }
    int GetMax() const { return range_.GetMax(); }
    // Pixels from the slider's left edge to the knob's.
    float GetKnobOffset() const { return knobOffset_; }

    // The band the knob moves in: the slider's width, the knob's height centred on the track.
    bool BarContains(int x, int y) const;
    // The value whose cell of the band holds x; the current value left of the slider or where none holds it.
    int ValueAt(int x) const;

    // While shown: the bounding box and the knob.
    void Render(GUIDrawing* drawing) override;
    // Nothing while hidden.
    void Update() override;
    // The track stretches to the width.
    void SetWidth(int width) override;
    // The knob to the left end, the track under it.
    void SetPosition(const math::Vector3& position) override;
    void SetVisible(bool visible) override;

private:
    int KnobWidth() const;
    int KnobHalfHeight() const;
    void MoveKnob();
    void FollowCursor(bool asked, int event);

    DXButton* knob_ = nullptr;
    SpriteNode* track_ = nullptr;
    float knobOffset_ = 0.0f;
    ValueRange range_;
};

}  // namespace tessel
