#pragma once
// A column of check boxes made by the group's dialog. The boxes follow the group's visibility, callback and
// consume-input; they are not in the dialog's control list (the group updates and draws them), and the
// dialog owns them.
#include "core/GUI/DXControl.h"

#include <vector>

namespace tessel {

class DXCheckBox;

class DXCheckBoxGroup : public DXControl {
public:
    // A new box from the group's parent dialog, below the last one (the first at the group's position), shown
    // or hidden as the group is. Null, with a message, when the group has no dialog for a parent.
    DXCheckBox* AddBox(int id);
    std::vector<DXCheckBox*> GetBoxes() const { return boxes_; }

    void Render(GUIDrawing* drawing) override;
    void Update() override;
    void SetCallback(DXEventCallback callback) override;
    void SetVisible(bool visible) override;
    void SetConsumeInput(bool consume) override;

private:
    std::vector<DXCheckBox*> boxes_;
};

}  // namespace tessel
