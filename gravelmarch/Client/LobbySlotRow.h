#pragma once
// One player slot of the lobby dialog: the name and faction texts, the ready box, and, on the player's own row,
// the name edit box and the faction drop list placed over those texts. The row keeps the faction names so
// that a faction index from the server shows as its name. The dialog owns every control; the row only
// points at them, and Clear forgets them.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel {
class DXCheckBox;
class DXCheckBoxGroup;
class DXControl;
class DXDropList;
class DXEditBox;
class DXStaticText;
}  // namespace tessel

class LobbySlotRow {
public:
    LobbySlotRow() = default;
    // Forgets the controls without touching them (see the source).
    ~LobbySlotRow();
    LobbySlotRow(const LobbySlotRow&) = delete;
    LobbySlotRow& operator=(const LobbySlotRow&) = delete;

    void Setup(tessel::DXStaticText* nameLabel, tessel::DXStaticText* choiceLabel, tessel::DXCheckBoxGroup* readyGroup,
               const std::vector<std::string>& factionNames, tessel::DXDropList* choiceEditor,
               tessel::DXEditBox* nameEditor);
    // The edit box takes the name label's place and text (null: nothing).
    void BeginEdit(tessel::DXEditBox* editor);
    // The control takes the faction label's place (null: nothing).
    void SwapToEditor(tessel::DXControl* editor);
    // Shows the faction of that index; an index outside the names changes nothing.
    void Select(std::int8_t index);
    // The label's text; the edit box's too, unless the player is typing in it.
    void SetName(const std::string& name);
    void SetReady(bool ready);
    bool IsReady() const;
    // The first selected item of the faction list; "" when nothing is selected or there is no list.
    std::string GetSelectedText() const;
    // Empties and forgets every control (the names stay; nothing is hidden or shown).
    void Clear();

    tessel::DXStaticText* GetNameLabel() const { return nameLabel; }
    tessel::DXStaticText* GetChoiceLabel() const { return choiceLabel; }
    tessel::DXEditBox* GetNameEditor() const { return nameEditor; }
    tessel::DXDropList* GetChoiceEditor() const { return choiceEditor; }

private:
    tessel::DXStaticText* nameLabel = nullptr;
    tessel::DXStaticText* choiceLabel = nullptr;
    tessel::DXDropList* choiceEditor = nullptr;
    tessel::DXCheckBox* readyBox = nullptr;
    tessel::DXEditBox* nameEditor = nullptr;
    std::vector<std::string> items;
};
