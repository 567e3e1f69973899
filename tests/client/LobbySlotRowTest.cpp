// A row of the lobby on the lobby dialog's own controls: the own row's editors over its texts, names from the
// server that leave a box being typed in alone, faction indices from the server (one past the list changes
// nothing), the ready box, and Clear.
#include "ClientFixture.h"

#include "core/GUI/DXCheckBox.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXStaticText.h"
#include "gravelmarch/Client/LobbySlotRow.h"
#include "gravelmarch/Client/StateWaiting.h"

namespace clienttest {
namespace {

// Tests a row on controls taken from the lobby dialog, without entering the waiting screen. SetUp
// fetches the controls by id, fills the faction list and hands the texts and the ready box to the
// row; OwnRow then puts the name box and the list in place of the texts. From there the tests call
// the row as the server's messages would and read the controls directly, so both the row's answers
// and what is displayed are checked.
class LobbyRow : public ClientFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the configuration is written through the fixture's
        // tree.
        ClientFixture::SetUp();
        tree.AppendToConfig("initialGameState = -1");
        ASSERT_TRUE(Start());
        dialog = tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(StateWaiting::kLobbyDialog);
        ASSERT_NE(dialog, nullptr);
        name = dynamic_cast<tessel::DXStaticText*>(dialog->GetControl(StateWaiting::kName1));
        faction = dynamic_cast<tessel::DXStaticText*>(dialog->GetControl(StateWaiting::kFaction1));
        ready = dynamic_cast<tessel::DXCheckBoxGroup*>(dialog->GetControl(StateWaiting::kReady1));
        nameBox = dynamic_cast<tessel::DXEditBox*>(dialog->GetControl(StateWaiting::kNameBox));
        factionList = dynamic_cast<tessel::DXDropList*>(dialog->GetControl(StateWaiting::kFactionList));
        // A cast gives null for a missing control as well as for one of another type, so this one
        // check covers both.
        ASSERT_TRUE(name && faction && ready && nameBox && factionList) << "the lobby script's controls";
        // The indices must match the order of the names given to Setup below, so that 1 means
        // ZOMBIES in the list and in the row alike.
        factionList->AddItem(0, "ROBOTS");
        factionList->AddItem(1, "ZOMBIES");
        dialog->SetVisible(true);
        name->SetText("Player");
        row.Setup(name, faction, ready, {"ROBOTS", "ZOMBIES"}, nullptr, nullptr);
    }
    // Kept out of SetUp so that a test can also work on a row without editors, as the ready box
    // test does.
    void OwnRow()
    {
        row.BeginEdit(nameBox);
        row.SwapToEditor(factionList);
    }

    // Borrowed from the dialog, which holds the controls; the row works on the same objects until
    // Clear.
    tessel::DXDialog* dialog = nullptr;
    tessel::DXStaticText *name = nullptr, *faction = nullptr;
    tessel::DXCheckBoxGroup* ready = nullptr;
    tessel::DXEditBox* nameBox = nullptr;
    tessel::DXDropList* factionList = nullptr;
    LobbySlotRow row;
};

TEST_F(LobbyRow, TheOwnRowsEditorsTakeThePlacesAndTextOfItsTexts)
{
    OwnRow();
    EXPECT_FALSE(name->IsVisible());
    EXPECT_FALSE(faction->IsVisible());
    EXPECT_TRUE(nameBox->IsVisible());
    EXPECT_TRUE(factionList->IsVisible());
    EXPECT_EQ(nameBox->GetText(), "Player");
    // Behind the last of the six letters of "Player".
    EXPECT_EQ(nameBox->GetCaret(), 6);
    EXPECT_EQ(nameBox->GetPosition(), name->GetPosition());
    EXPECT_EQ(factionList->GetPosition(), faction->GetPosition());
}

TEST_F(LobbyRow, ANameFromTheServerLeavesTheBoxAloneWhileThePlayerTypesInIt)
{
    OwnRow();
    row.SetName("Ada");
    EXPECT_EQ(nameBox->GetText(), "Ada");
    // Gives the box the focus. Before this SetName wrote "Ada" into the box; from here on "Cy"
    // reaches the text alone and the typed "Bo" stays.
    nameBox->Press();
    nameBox->SetText("Bo");
    row.SetName("Cy");
    EXPECT_EQ(nameBox->GetText(), "Bo") << "the box being typed in";
    EXPECT_EQ(name->GetText(), "Cy") << "the text behind it";
}

// With two names the valid indices are 0 and 1, so 2 is the first past the end and -1 the first
// below. Both must leave the earlier choice of 1 standing.
TEST_F(LobbyRow, AFactionIndexShowsItsNameAndOnePastTheListChangesNothing)
{
    OwnRow();
    row.Select(1);
    EXPECT_EQ(faction->GetText(), "ZOMBIES");
    EXPECT_EQ(row.GetSelectedText(), "ZOMBIES");
    row.Select(2);
    row.Select(-1);
    EXPECT_EQ(faction->GetText(), "ZOMBIES");
    EXPECT_EQ(row.GetSelectedText(), "ZOMBIES");
}

TEST_F(LobbyRow, TheReadyBoxShowsWhatTheServerReports)
{
    EXPECT_FALSE(row.IsReady());
    row.SetReady(true);
    EXPECT_TRUE(row.IsReady());
    // The control is a group, and its first box is the one that shows the state.
    EXPECT_TRUE(ready->GetBoxes().front()->IsChecked());
    row.SetReady(false);
    EXPECT_FALSE(row.IsReady());
}

// Clear empties the controls before letting go of them. The later SetName therefore finds nothing
// to write to and the text stays empty, while the name box is still visible because hiding it is
// not Clear's work.
TEST_F(LobbyRow, ClearEmptiesAndForgetsItsControlsAndKeepsTheirVisibility)
{
    OwnRow();
    row.SetReady(true);
    row.Clear();
    EXPECT_EQ(name->GetText(), "");
    EXPECT_EQ(nameBox->GetText(), "");
    EXPECT_FALSE(ready->GetBoxes().front()->IsChecked());
    EXPECT_TRUE(factionList->GetSelectedItems().empty());
    EXPECT_TRUE(nameBox->IsVisible());
    row.SetName("Ada");
    EXPECT_EQ(name->GetText(), "") << "forgotten";
    EXPECT_EQ(row.GetSelectedText(), "");
}

}  // namespace
}  // namespace clienttest
