#pragma once
// A dialog: a list of controls updated and drawn in creation order while it is visible, the sprites its
// factories made (put into the scene while it is shown), its sprite sheet and the font it measures text with.
// Scripts fill it through the Add operations, which place a control at fractions of the back buffer; the
// factories work in pixels and are also what groups and lists make their children with.
//
// The dialog owns everything its factories make: controls, their children and sprites, until it is destroyed.
// A dialog raises no events and draws no box of its own.
#include "core/GUI/DXControl.h"
#include "core/GUI/DXRect.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessel {

class DXButton;
class DXCheckBox;
class DXCheckBoxGroup;
class DXDropList;
class DXEditBox;
class DXGUIContext;
class DXListBox;
class DXListItem;
class DXRadioButton;
class DXRadioGroup;
class DXSlider;
class DXSpriteSheet;
class DXStaticText;
class DXVScrollbar;
class GUIDrawing;
class SpriteNode;

class DXDialog : public DXControl {
public:
    DXDialog();
    // Takes its sprites out of the scene when it is shown, then deletes them and its controls.
    ~DXDialog() override;

    // Stores both, and the renderer's current font as the font the dialog measures text with.
    void SetContext(DXGUIContext* context, DXSpriteSheet* sheet);
    DXGUIContext* GetContext() const { return context_; }
    DXSpriteSheet* GetSheet() const { return sheet_; }
    int GetFont() const { return font_; }

    // The dialog's own callback, and a copy for every control of its list.
    void SetCallback(DXEventCallback callback) override;
    // The first control of the list with the id; null, with a message the first time, when none has it.
    // Children of groups and lists are not in the list.
    DXControl* GetControl(int id);
    const std::vector<DXControl*>& GetControls() const { return controls_; }
    const std::vector<SpriteNode*>& GetSprites() const { return sprites_; }

    void Update() override;
    void Render(GUIDrawing* drawing) override;
    void ShowBoundingBox(bool show) override;
    // Passes the flag to every control of the list and puts the dialog's sprites into the scene (each once)
    // or takes them out.
    void SetVisible(bool visible) override;

    // The script Add operations: x and y are fractions of the back buffer. Each appends its control to the
    // list, gives it the dialog's visibility and returns it.
    DXStaticText* AddStaticText(int id, float x, float y, const std::string& text);
    DXButton* AddButton(int id, float x, float y, const std::string& text);
    DXButton* AddCustomButton(int id, float x, float y, const std::string& text, const std::string& sprite);
    DXRadioGroup* AddRadioGroup(int id, float x, float y);
    DXCheckBoxGroup* AddCheckBoxGroup(int id, float x, float y);
    DXEditBox* AddEditBox(int id, float x, float y, int width);
    DXVScrollbar* AddVScrollbar(int id, float x, float y, int height, int min, int max, int value);
    DXListBox* AddListBox(int id, float x, float y, int width, int height);
    DXDropList* AddDropList(int id, float x, float y, int width, int height);
    DXSlider* AddSlider(int id, float x, float y, int width, int min, int max, int value);

    // The factories, in pixels; the control is not put into the list.
    SpriteNode* CreateSprite(DXSpriteSheet* sheet, const DXRect& rect, float x, float y);
    DXStaticText* CreateStaticText(int id, float x, float y, const std::string& text);
    DXButton* CreateButton(int id, float x, float y, const std::string& text, const std::string& sprite);
    DXRadioButton* CreateRadioButton(int id);
    DXCheckBox* CreateCheckBox(int id);
    DXEditBox* CreateEditBox(int id, float x, float y, int width);
    DXRadioGroup* CreateRadioGroup(int id, float x, float y);
    DXCheckBoxGroup* CreateCheckBoxGroup(int id, float x, float y);
    // Its arrows and thumb are buttons with id -1; no parent, box or visibility of the dialog's.
    DXVScrollbar* CreateVScrollbar(int id, float x, float y, int height, int min, int max, int value);
    DXListBox* CreateListBox(int id, float x, float y, int width, int height);
    // A list row; the list gives it its width, parent and place.
    DXListItem* CreateListItem(int id, const std::string& text);
    // A row kept by a cleared list, made over as CreateListItem would make it new.
    void RefillListItem(DXListItem* row, int id, const std::string& text);
    DXDropList* CreateDropList(int id, float x, float y, int width, int height);
    DXSlider* CreateSlider(int id, float x, float y, int width, int min, int max, int value);

    // For the factories of further controls: keeps the control for the dialog's life.
    template <class T>
    T* Own(std::unique_ptr<T> control) {
        T* raw = control.get();
        owned_.push_back(std::move(control));
        return raw;
    }
    // Appends a control to the list with the dialog's visibility (what every Add operation ends with).
    template <class T>
    T* Append(T* control) {
        controls_.push_back(control);
        control->SetVisible(IsVisible());
        return control;
    }
    // The parent, bounding-box flag and colours of the dialog and its sheet.
    void ApplyDialogFlags(DXControl* control);
    void ApplySheetColors(DXControl* control);
    // The rectangle of the sheet's sprite (0, 0, 0, 0 when the sheet lacks it).
    DXRect SheetSprite(const std::string& name);
    float ScreenX(float fraction) const;
    float ScreenY(float fraction) const;
    GUIDrawing* Drawing() const;

private:
    template <class T>
    T* CreateTwoState(int id, const std::string& offSprite, const std::string& onSprite);
    std::unique_ptr<DXStaticText> MakeStaticText(int id, float x, float y, const std::string& text);
    // The label's text and its size measured in the dialog's font.
    void LabelText(DXStaticText* label, const std::string& text);

    std::vector<DXControl*> controls_;
    std::vector<SpriteNode*> sprites_;
    std::vector<std::unique_ptr<DXControl>> owned_;
    DXSpriteSheet* sheet_ = nullptr;
    DXGUIContext* context_ = nullptr;
    int font_ = 0;
    std::set<int> reportedMissing_;
};

}  // namespace tessel
