#include "core/GUI/DXListItem.h"

#include "core/GUI/DXStaticText.h"

namespace tessel {

DXListItem::DXListItem() = default;

DXListItem::~DXListItem() = default;

void DXListItem::SetLabel(std::unique_ptr<DXStaticText> label) { label_ = std::move(label); }

std::string DXListItem::GetText() const { return label_ ? label_->GetText() : std::string(); }

void DXListItem::SetPosition(const math::Vector3& position) {
    DXSpriteControl::SetPosition(position);
    if (!label_) return;
    const float dx = static_cast<float>(GetWidth() - label_->GetWidth()) * 0.5f;
    const float dy = static_cast<float>(GetHeight() - label_->GetHeight()) * 0.5f;
    label_->SetPosition(math::Vector3(position.x + dx, position.y + dy, position.z));
}

void DXListItem::Render(GUIDrawing* drawing) {
    DXControl::Render(drawing);
    if (IsVisible() && label_) label_->Render(drawing);
}

// Inside a list box, which holds the input context while its rows update, the row's own queries see no
// button: a row under the cursor shows the hover colour.
void DXListItem::Update() {
    if (!IsVisible()) return;
    DXControl::Update();
    TakeInput();
    if (IsMouseInside())
        PaintSprite(StateColor());
    else
        PaintSprite(selected_ ? GetPressedColor() : GetDefaultColor());
    ReleaseInput();
}

}  // namespace tessel
