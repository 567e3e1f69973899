#pragma once
// One row of a list box: a label centred on a highlight (the sheet's "thumb" stretched to the row's size)
// and a selected flag. The highlight takes the hover colour under the cursor, the pressed colour while the
// row is selected (or pressed), the default colour otherwise. A row raises no events of its own: its list
// box answers the clicks on it.
#include "core/GUI/DXStretchedSpriteControl.h"

#include <memory>
#include <string>

namespace tessel {

class DXStaticText;

class DXListItem : public DXStretchedSpriteControl {
public:
    DXListItem();
    ~DXListItem() override;

    // Takes the label; it is centred on the row at the next SetPosition.
    void SetLabel(std::unique_ptr<DXStaticText> label);
    DXStaticText* GetLabel() const { return label_.get(); }
    std::string GetText() const;

    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }

    // The highlight at the row's position, the label centred on it.
    void SetPosition(const math::Vector3& position) override;
    // The bounding box, then the label while the row is shown.
    void Render(GUIDrawing* drawing) override;
    // Nothing while hidden.
    void Update() override;

private:
    std::unique_ptr<DXStaticText> label_;
    bool selected_ = false;
};

}  // namespace tessel
