/*
 * Drives the controls of one lobby slot through borrowed pointers. Setup attaches the labels, the
 * ready box and, where given, the editors; BeginEdit and SwapToEditor can put an editor in a
 * label's place later. Select and SetName then write to the label and the editor alike, so both
 * show the same value, while IsReady and GetSelectedText read the controls directly. Clear ends
 * the use by blanking the controls and dropping the pointers, after which the other calls find
 * nulls and skip them.
 */
#include "gravelmarch/Client/LobbySlotRow.h"

#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXStaticText.h"

namespace {

// The caret is put after the last character, so typing continues the text instead of starting in
// front of it.
void ShowText(tessel::DXEditBox* box, const std::string& text)
{
    box->SetText(text);
    box->SetCaret(static_cast<int>(text.size()));
}

std::string TextOf(const tessel::DXStaticText* label)
{
    return label != nullptr ? label->GetText() : std::string();
}

}  // namespace

// The controls are not touched: the row outlives the lobby's visit only when the program ends in the lobby,
// and then the dialogs and the renderer their texts are measured with may be gone before the states are.
LobbySlotRow::~LobbySlotRow() = default;

// Null editors leave the pointers from an earlier Setup in place, so Clear has to run before the
// row is reused without them. Unlike BeginEdit and SwapToEditor, this does not move the editors
// onto the labels.
void LobbySlotRow::Setup(tessel::DXStaticText* nameLabel, tessel::DXStaticText* choiceLabel,
                         tessel::DXCheckBoxGroup* readyGroup, const std::vector<std::string>& factionNames,
                         tessel::DXDropList* choiceEditor, tessel::DXEditBox* nameEditor)
{
    this->nameLabel = nameLabel;
    this->choiceLabel = choiceLabel;
    readyBox = nullptr;
    // Only the group's first box is used; without one the row always reads as not ready.
    if (readyGroup != nullptr && !readyGroup->GetBoxes().empty())
        readyBox = readyGroup->GetBoxes().front();
    items = factionNames;
    if (nameEditor != nullptr) {
        this->nameEditor = nameEditor;
        if (nameLabel != nullptr)
            nameLabel->SetVisible(false);
        ShowText(nameEditor, TextOf(nameLabel));
        nameEditor->SetVisible(true);
    }
    if (choiceEditor != nullptr) {
        this->choiceEditor = choiceEditor;
        if (choiceLabel != nullptr)
            choiceLabel->SetVisible(false);
        choiceEditor->SetVisible(true);
    }
}

void LobbySlotRow::BeginEdit(tessel::DXEditBox* editor)
{
    if (editor == nullptr)
        return;
    nameEditor = editor;
    ShowText(editor, TextOf(nameLabel));
    if (nameLabel != nullptr) {
        editor->SetPosition(nameLabel->GetPosition());
        nameLabel->SetVisible(false);
    }
    editor->SetVisible(true);
}

void LobbySlotRow::SwapToEditor(tessel::DXControl* editor)
{
    if (editor == nullptr)
        return;
    // A control that is not a drop list gives null here. It is still moved and shown, but Select
    // and GetSelectedText then pass it by.
    choiceEditor = dynamic_cast<tessel::DXDropList*>(editor);
    if (choiceLabel != nullptr) {
        editor->SetPosition(choiceLabel->GetPosition());
        choiceLabel->SetVisible(false);
    }
    editor->SetVisible(true);
}

void LobbySlotRow::Select(std::int8_t index)
{
    // With three names, 0 to 2 are accepted, while -1 and 3 leave the row as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return;
    if (choiceLabel != nullptr)
        choiceLabel->SetText(items[index]);
    if (choiceEditor != nullptr) {
        // The old selection goes first because GetSelectedText reports the front selected item.
        choiceEditor->ClearSelection();
        choiceEditor->SelectItem(index);
    }
}

void LobbySlotRow::SetName(const std::string& name)
{
    if (nameLabel != nullptr)
        nameLabel->SetText(name);
    // While the box is pressed its text and caret are left alone, so a name arriving mid-edit does
    // not overwrite the typing.
    if (nameEditor != nullptr && !nameEditor->IsPressed())
        ShowText(nameEditor, name);
}

void LobbySlotRow::SetReady(bool ready)
{
    if (readyBox == nullptr)
        return;
    // Only a change: Check and Uncheck report it, and the lobby's handler need not hear it every frame.
    if (ready && !readyBox->IsChecked())
        readyBox->Check();
    else if (!ready && readyBox->IsChecked())
        readyBox->Uncheck();
}

bool LobbySlotRow::IsReady() const
{
    return readyBox != nullptr && readyBox->IsChecked();
}

std::string LobbySlotRow::GetSelectedText() const
{
    if (choiceEditor == nullptr)
        return std::string();
    // Returns a copy of the item's text, so the result outlives a later Clear of the list.
    const std::vector<tessel::DXListItem*> selected = choiceEditor->GetSelectedItems();
    return selected.empty() ? std::string() : selected.front()->GetText();
}

void LobbySlotRow::Clear()
{
    if (nameLabel != nullptr)
        nameLabel->SetText("");
    if (choiceLabel != nullptr)
        choiceLabel->SetText("");
    nameLabel = choiceLabel = nullptr;
    // Unchecking is reported to the lobby's handler, so that handler can run in the middle of
    // Clear, when the label pointers are already null.
    if (readyBox != nullptr && readyBox->IsChecked())
        readyBox->Uncheck();
    readyBox = nullptr;
    if (choiceEditor != nullptr)
        choiceEditor->Clear();
    choiceEditor = nullptr;
    if (nameEditor != nullptr) {
        nameEditor->SetText("");
        nameEditor->SetCaret(0);
    }
    nameEditor = nullptr;
}
