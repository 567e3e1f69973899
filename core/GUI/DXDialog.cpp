/*
 * Builds controls from sheet sprite names and screen positions, and passes updates, drawing,
 * visibility and callbacks down to them. An Add call converts the position to pixels, lets the
 * matching Create function build the control and puts it in the dialog's list. Composite controls
 * get their parts from the same Create functions, and those parts stay off the list. Sprites
 * travel separately, as nodes of the context that SetVisible adds and removes. SetContext has to
 * come before any control is made, because textures, colours and text sizes are all read through
 * it.
 */
#include "core/GUI/DXDialog.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXGUIContext.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXRadioButton.h"
#include "core/GUI/DXRadioGroup.h"
#include "core/GUI/DXSlider.h"
#include "core/GUI/DXSpriteSheet.h"
#include "core/GUI/DXStaticText.h"
#include "core/GUI/DXVScrollbar.h"
#include "core/GUI/GUIDrawing.h"
#include "core/Renderer/SpriteNode.h"

#include <iostream>

namespace tessel {
namespace {

// The z of every sprite and control position set in this file.
constexpr float kControlDepth = 0.1f;

}  // namespace

DXDialog::DXDialog() = default;

DXDialog::~DXDialog() {
    for (SpriteNode* sprite : sprites_) {
        // The context must not keep a pointer to a sprite about to be deleted. A hidden dialog
        // skips this, because SetVisible(false) has already taken its sprites out.
        if (context_ && IsVisible()) context_->RemoveNode(sprite);
        sprite->ReleaseResources();
        delete sprite;
    }
}

void DXDialog::SetContext(DXGUIContext* context, DXSpriteSheet* sheet) {
    context_ = context;
    sheet_ = sheet;
    GUIDrawing* drawing = Drawing();
    // The font number is read once here and used for measuring every label; without a drawing it
    // is 0.
    font_ = drawing ? drawing->GetFont() : 0;
}

GUIDrawing* DXDialog::Drawing() const { return context_ ? context_->GetDrawing() : nullptr; }

// Replaces the callback of the listed controls at once. Controls made later get it too, because
// their factories copy the dialog's callback.
void DXDialog::SetCallback(DXEventCallback callback) {
    DXControl::SetCallback(callback);
    for (DXControl* control : controls_) control->SetCallback(callback);
}

// Looks through the dialog's own list only, so a box inside a group is not found by its id, and of
// two controls with the same id the first one added is returned.
DXControl* DXDialog::GetControl(int id) {
    for (DXControl* control : controls_)
        if (control->GetID() == id) return control;
    // The insert succeeds only the first time an id is missing, so a lookup repeated every frame
    // prints one message.
    if (reportedMissing_.insert(id).second)
        std::cerr << "GUI: dialog " << GetID() << " has no control " << id << '\n';
    return nullptr;
}

// By index: a handler may add controls while they are updated.
void DXDialog::Update() {
    if (!IsVisible()) return;
    for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Update();
}

void DXDialog::Render(GUIDrawing* drawing) {
    if (!IsVisible()) return;
    for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->Render(drawing);
}

void DXDialog::ShowBoundingBox(bool show) {
    DXControl::ShowBoundingBox(show);
    for (DXControl* control : controls_) control->ShowBoundingBox(show);
}

void DXDialog::SetVisible(bool visible) {
    DXControl::SetVisible(visible);
    for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->SetVisible(visible);
    // Without a context there is no place to add the sprites, but the controls have still taken
    // the new visibility.
    if (context_ == nullptr) return;
    for (SpriteNode* sprite : sprites_) {
        if (!visible)
            context_->RemoveNode(sprite);
        else if (!context_->HasNode(sprite))
            context_->AddNode(sprite);
    }
}

// A fraction of 0.5 on a back buffer 800 wide gives 400; without a drawing every fraction gives 0.
float DXDialog::ScreenX(float fraction) const {
    GUIDrawing* drawing = Drawing();
    return fraction * static_cast<float>(drawing ? drawing->GetBackBufferWidth() : 0);
}

float DXDialog::ScreenY(float fraction) const {
    GUIDrawing* drawing = Drawing();
    return fraction * static_cast<float>(drawing ? drawing->GetBackBufferHeight() : 0);
}

DXRect DXDialog::SheetSprite(const std::string& name) { return sheet_ ? sheet_->GetSprite(name) : DXRect{}; }

void DXDialog::ApplyDialogFlags(DXControl* control) {
    // DXCheckBoxGroup::AddBox casts the parent back to a dialog, so a group cannot make boxes
    // until this has run.
    control->SetParent(this);
    control->ShowBoundingBox(IsBoundingBoxShown());
}

void DXDialog::ApplySheetColors(DXControl* control) {
    if (sheet_) control->SetColors(sheet_->GetDefaultColor(), sheet_->GetPressedColor(), sheet_->GetHoverColor());
}

// Add operations.

DXStaticText* DXDialog::AddStaticText(int id, float x, float y, const std::string& text) {
    // Only x and y are fractions of the back buffer. The widths and heights that other Add
    // functions take are passed on unchanged, in pixels.
    return Append(CreateStaticText(id, ScreenX(x), ScreenY(y), text));
}

DXButton* DXDialog::AddButton(int id, float x, float y, const std::string& text) {
    return AddCustomButton(id, x, y, text, "button");
}

DXButton* DXDialog::AddCustomButton(int id, float x, float y, const std::string& text, const std::string& sprite) {
    return Append(CreateButton(id, ScreenX(x), ScreenY(y), text, sprite));
}

DXRadioGroup* DXDialog::AddRadioGroup(int id, float x, float y) {
    return Append(CreateRadioGroup(id, ScreenX(x), ScreenY(y)));
}

DXCheckBoxGroup* DXDialog::AddCheckBoxGroup(int id, float x, float y) {
    return Append(CreateCheckBoxGroup(id, ScreenX(x), ScreenY(y)));
}

DXEditBox* DXDialog::AddEditBox(int id, float x, float y, int width) {
    return Append(CreateEditBox(id, ScreenX(x), ScreenY(y), width));
}

DXVScrollbar* DXDialog::AddVScrollbar(int id, float x, float y, int height, int min, int max, int value) {
    return Append(CreateVScrollbar(id, ScreenX(x), ScreenY(y), height, min, max, value));
}

DXListBox* DXDialog::AddListBox(int id, float x, float y, int width, int height) {
    return Append(CreateListBox(id, ScreenX(x), ScreenY(y), width, height));
}

DXDropList* DXDialog::AddDropList(int id, float x, float y, int width, int height) {
    return Append(CreateDropList(id, ScreenX(x), ScreenY(y), width, height));
}

DXSlider* DXDialog::AddSlider(int id, float x, float y, int width, int min, int max, int value) {
    return Append(CreateSlider(id, ScreenX(x), ScreenY(y), width, min, max, value));
}

// Factories.

SpriteNode* DXDialog::CreateSprite(DXSpriteSheet* sheet, const DXRect& rect, float x, float y) {
    auto* sprite = new SpriteNode();
    GUIDrawing* drawing = Drawing();
    if (drawing && sheet && !sheet->GetTextureFile().empty())
        sprite->texture = drawing->AcquireSpriteTexture(sheet->GetTextureFile());
    sprite->sourceRect[0] = rect.left;
    sprite->sourceRect[1] = rect.top;
    sprite->sourceRect[2] = rect.right;
    sprite->sourceRect[3] = rect.bottom;
    sprite->SetAlpha(1.0f);
    sprite->SetPosition(math::Vector3(x, y, kControlDepth));
    // From here the dialog owns the sprite: the destructor releases and deletes it, so a control
    // given the pointer must not.
    sprites_.push_back(sprite);
    return sprite;
}

// Returns the label unowned by the dialog, so that a button or a row can take it over;
// CreateStaticText hands it to the dialog instead.
std::unique_ptr<DXStaticText> DXDialog::MakeStaticText(int id, float x, float y, const std::string& text) {
    auto label = std::make_unique<DXStaticText>();
    label->SetID(id);
    label->SetContext(context_);
    label->SetPosition(math::Vector3(x, y, kControlDepth));
    LabelText(label.get(), text);
    ApplyDialogFlags(label.get());
    return label;
}

void DXDialog::LabelText(DXStaticText* label, const std::string& text) {
    label->SetText(text);
    GUIDrawing* drawing = Drawing();
    // The size follows the measured text, which is what SetLabel needs for centring. Changing the
    // text without measuring again would leave the old size in place.
    label->SetWidth(drawing ? drawing->MeasureTextWidth(font_, text) : 0);
    label->SetHeight(drawing ? drawing->MeasureTextHeight(font_, text) : 0);
}

DXStaticText* DXDialog::CreateStaticText(int id, float x, float y, const std::string& text) {
    return Own(MakeStaticText(id, x, y, text));
}

DXButton* DXDialog::CreateButton(int id, float x, float y, const std::string& text, const std::string& sprite) {
    auto* button = Own(std::make_unique<DXButton>());
    button->SetID(id);
    const DXRect rect = SheetSprite(sprite);
    button->SetSprite(CreateSprite(sheet_, rect, x, y), rect);
    button->SetPosition(math::Vector3(x, y, kControlDepth));
    button->SetWidth(rect.Width());
    button->SetHeight(rect.Height());
    // SetLabel centres by the button's present position and size, so it comes after both are set.
    // For an image of 64 by 32 and a label of 20 by 16 the offset is (22, 8).
    button->SetLabel(MakeStaticText(id, x, y, text));
    ApplySheetColors(button);
    ApplyDialogFlags(button);
    button->SetVisible(IsVisible());
    button->SetCallback(GetCallback());
    return button;
}

// A check box or a radio button: the image of its off state at (0, 0), sized by it; its group places it.
template <class T>
T* DXDialog::CreateTwoState(int id, const std::string& offSprite, const std::string& onSprite) {
    auto* control = Own(std::make_unique<T>());
    control->SetID(id);
    const DXRect off = SheetSprite(offSprite);
    control->SetSprite(CreateSprite(sheet_, off, 0.0f, 0.0f), off);
    ApplySheetColors(control);
    // The on image is stored but not measured: width and height come from the off image, so the
    // hit rectangle does not change when the state does.
    control->SetRects(off, SheetSprite(onSprite));
    control->SetWidth(off.Width());
    control->SetHeight(off.Height());
    // Only the bounding box flag is applied here; the parent is left unset.
    control->ShowBoundingBox(IsBoundingBoxShown());
    control->SetCallback(GetCallback());
    return control;
}

DXRadioButton* DXDialog::CreateRadioButton(int id) {
    return CreateTwoState<DXRadioButton>(id, "radioUnselect", "radioSelect");
}

DXCheckBox* DXDialog::CreateCheckBox(int id) { return CreateTwoState<DXCheckBox>(id, "unchecked", "checked"); }

DXEditBox* DXDialog::CreateEditBox(int id, float x, float y, int width) {
    auto* box = Own(std::make_unique<DXEditBox>());
    box->SetID(id);
    box->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(box);
    box->SetContext(context_);
    const DXRect rect = SheetSprite("editbox");
    box->SetSprite(CreateSprite(sheet_, rect, x, y), rect);
    ApplySheetColors(box);
    // The image is stretched to the requested width, while the height stays that of the sheet's
    // rectangle.
    box->StretchSpriteX(width);
    box->SetWidth(width);
    box->SetHeight(rect.Height());
    box->SetCallback(GetCallback());
    return box;
}

DXRadioGroup* DXDialog::CreateRadioGroup(int id, float x, float y) {
    auto* group = Own(std::make_unique<DXRadioGroup>());
    group->SetID(id);
    group->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(group);
    group->SetCallback(GetCallback());
    return group;
}

DXCheckBoxGroup* DXDialog::CreateCheckBoxGroup(int id, float x, float y) {
    // The group gets no size, so its hit rectangle is the single point at its position; each box
    // does its own hit test.
    auto* group = Own(std::make_unique<DXCheckBoxGroup>());
    group->SetID(id);
    group->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(group);
    group->SetCallback(GetCallback());
    return group;
}

DXVScrollbar* DXDialog::CreateVScrollbar(int id, float x, float y, int height, int min, int max, int value) {
    auto* bar = Own(std::make_unique<DXVScrollbar>());
    bar->SetID(id);
    // The three parts start at the same point with the id -1 and an empty label, and are then
    // handed to the bar.
    DXButton* up = CreateButton(-1, x, y, std::string(), "arrowUp");
    DXButton* down = CreateButton(-1, x, y, std::string(), "arrowDown");
    DXButton* thumb = CreateButton(-1, x, y, std::string(), "thumb");
    bar->SetParts(up, down, thumb);
    // The caller chooses only the height; the width is that of the thumb's image.
    bar->SetWidth(thumb->GetWidth());
    bar->SetHeight(height);
    bar->SetPosition(math::Vector3(x, y, kControlDepth));
    bar->SetRange(min, max);
    bar->SetValue(value);
    // Set last, so an event the bar itself raises while taking its range and value finds no
    // callback. CreateSlider uses the other order.
    bar->SetCallback(GetCallback());
    return bar;
}

DXListBox* DXDialog::CreateListBox(int id, float x, float y, int width, int height) {
    auto* list = Own(std::make_unique<DXListBox>());
    list->SetID(id);
    list->SetWidth(width);
    list->SetHeight(height);
    // The list has no rows yet, so its bar starts with the range 0 to 0; it is as tall as the
    // list.
    list->SetScrollbar(CreateVScrollbar(-1, x, y, height, 0, 0, 0));
    list->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(list);
    list->SetCallback(GetCallback());
    return list;
}

// A row has no callback: its list answers the clicks on it.
DXListItem* DXDialog::CreateListItem(int id, const std::string& text) {
    auto* row = Own(std::make_unique<DXListItem>());
    row->SetID(id);
    const DXRect rect = SheetSprite("thumb");
    row->SetSprite(CreateSprite(sheet_, rect, 0.0f, 0.0f), rect);
    row->SetLabel(MakeStaticText(id, 0.0f, 0.0f, text));
    ApplySheetColors(row);
    // The label must be in place by now, since RefillListItem uses it without a check. Sharing
    // that function gives new and reused rows the same starting state.
    RefillListItem(row, id, text);
    return row;
}

// Gives an existing row another id and text while keeping its sprite. That matters because sprites
// are deleted only with the dialog, so making new rows for each change would keep adding to them.
void DXDialog::RefillListItem(DXListItem* row, int id, const std::string& text) {
    row->SetID(id);
    row->GetLabel()->SetID(id);
    LabelText(row->GetLabel(), text);
    row->SetHeight(row->GetLabel()->GetHeight());
    // A reused row would otherwise keep the selection of the entry it showed before.
    row->SetSelected(false);
    row->ShowBoundingBox(IsBoundingBoxShown());
    row->SetVisible(IsVisible());
}

// The parts are laid out by the drop list's size and position; its callback reaches all three.
DXDropList* DXDialog::CreateDropList(int id, float x, float y, int width, int height) {
    auto* drop = Own(std::make_unique<DXDropList>());
    drop->SetID(id);
    DXButton* arrow = CreateButton(-1, x, y, std::string(), "arrowDown");
    // Handlers see the arrow as control 1, while the edit box below carries the drop list's own
    // id.
    arrow->SetID(1);
    // With a callback and consume-input on, the base update would clear the press before
    // DXButton::Update asks for it, and WasClicked would stay false. The drop list relies on that
    // flag.
    arrow->SetConsumeInput(false);
    DXEditBox* edit = CreateEditBox(-1, x, y, width);
    edit->SetID(id);
    drop->SetParts(arrow, edit);
    // The list gets the height left under the arrow: 200 in all with an arrow 20 high leaves 180.
    drop->SetListBox(CreateListBox(-1, x, y, width, height - arrow->GetHeight()));
    drop->SetWidth(width);
    drop->SetHeight(height);
    drop->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(drop);
    drop->SetCallback(GetCallback());
    return drop;
}

DXSlider* DXDialog::CreateSlider(int id, float x, float y, int width, int min, int max, int value) {
    auto* slider = Own(std::make_unique<DXSlider>());
    slider->SetID(id);
    // The knob shares the slider's id, so a handler that goes by id alone cannot tell their events
    // apart.
    DXButton* knob = CreateButton(id, x, y, std::string(), "slider");
    slider->SetParts(knob, CreateSprite(sheet_, SheetSprite("thumb"), x, y));
    slider->SetHeight(1);
    slider->SetWidth(width);
    slider->SetPosition(math::Vector3(x, y, kControlDepth));
    ApplyDialogFlags(slider);
    // The callback is in place before the range and value, so an event raised while they are set
    // already reaches the dialog's handler.
    slider->SetCallback(GetCallback());
    slider->SetRange(min, max);
    slider->SetValue(value);
    return slider;
}

}  // namespace tessel
