/*
 * Runs a visit to the lobby around a LobbyClient that lives from Enter to Exit. Update polls it
 * each frame; once the lobby's lists are in, it fills the dialog, once per visit, and from then on
 * copies the server's level and players into the controls. HandleEvent works the other way and
 * turns the player's input into calls on the session, mostly depending on the slot the player
 * holds. The dialog comes from the scripts, so controls are looked up by id and tested for null
 * before use.
 */
#include "gravelmarch/Client/StateWaiting.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXCheckBoxGroup.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXDropList.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXListItem.h"
#include "core/GUI/DXStaticText.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateEndGame.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Protocol/LobbyClient.h"

#include <cstdio>

namespace {

constexpr int kEnter = 13;

// Whether the name typed into the box has gone to the server since the box was last active. It outlives the
// lobby's visits, as the box's text does.
bool g_nameSent = true;

}  // namespace

StateWaiting::StateWaiting(StateMachine* owner) : MenuState(owner), eventHandler(this)
{
    BindEscape();
}

StateWaiting::~StateWaiting() = default;

// The map of dialogs is asked before GetDlg, so a missing dialog gives null and a message.
tessel::DXDialog* StateWaiting::LobbyDialog()
{
    tessel::DXDialogManager& dialogs = tessel::Singleton<tessel::DXDialogManager>::Instance();
    if (dialogs.GetDialogs().count(kLobbyDialog) != 0)
        return dialogs.GetDlg(kLobbyDialog);
    std::fprintf(stderr, "Lobby: the scripts made no lobby dialog (id %d)\n", kLobbyDialog);
    return nullptr;
}

// Gives null without a dialog or when the control is of another type than `Control`, so the
// callers test the result.
template <class Control>
Control* StateWaiting::Find(int id) const
{
    return dialog != nullptr ? dynamic_cast<Control*>(dialog->GetControl(id)) : nullptr;
}

void StateWaiting::Enter()
{
    Background().ShowBackground();
    session = std::make_unique<LobbyClient>();
    session->Init();
}

void StateWaiting::Update()
{
    if (WasEscapePressed())
        Leave();
    // Exit resets the session. Once Leave has changed the state, this test keeps the rest of
    // Update from using a null pointer.
    if (session == nullptr) {
        Background().AnimateBackground();
        return;
    }
    if (!session->Poll()) {
        // The end screen is marked before the change of state, so the flag is already set when it
        // is entered.
        if (auto* end = static_cast<StateEndGame*>(tessel::Singleton<StateFactory>::Instance().GetState(kStateEndGame)))
            end->SetDisconnected(true);
        ChangeTo(kStateEndGame);
        return;
    }
    if (!session->IsLobbyInitialized())
        return;
    // Exit clears `filled`, so the next visit fills the dialog again, for the slot its own session
    // was given.
    if (!filled) {
        FillLobbyDialog();
        filled = true;
    }
    if (session->IsGameStarted()) {
        std::fprintf(stderr, "Lobby: the server started the match\n");
        ChangeTo(kStateInGame);
        return;
    }
    RefreshLobbyStatus();
    RefreshSlots();
    ReportChanges();
    Background().AnimateBackground();
}

// What the lobby shows, said on standard error each time it changes: a record of the lobby as the server
// reported it, for the player's log.
void StateWaiting::ReportChanges()
{
    std::string report = "level \"" + session->GetSelectedMap().name + "\"";
    const std::vector<std::string> factions = session->GetFactionNames();
    for (const LobbyPlayer& player : session->GetPlayers()) {
        report += "; \"" + player.name + "\" ";
        // A faction index past the end of the list is written as a question mark instead of being
        // read.
        report += player.faction < factions.size() ? factions[player.faction] : "?";
        report += player.ready != 0 ? " ready" : " not ready";
    }
    if (report == lastReport)
        return;
    lastReport = report;
    std::fprintf(stderr, "Lobby: %s\n", report.c_str());
}

void StateWaiting::Leave()
{
    // The message must go out before the change of state, because Exit stops and drops the
    // session.
    if (session != nullptr)
        session->SendMessage(static_cast<std::int8_t>(tessel::GetLuaInt("CL_DISCONNECT")));
    ChangeTo(kStateDCJoin);
}

void StateWaiting::FillList(int id, const std::vector<std::string>& names)
{
    if (auto* list = Find<tessel::DXDropList>(id)) {
        // An item's id is its index in `names`. For the levels, HandleEvent passes this id back to
        // SelectMap.
        for (std::size_t i = 0; i < names.size(); ++i)
            list->AddItem(static_cast<int>(i), names[i]);
        list->SelectItem(0);
    }
}

void StateWaiting::FillLobbyDialog()
{
    dialog = LobbyDialog();
    if (dialog == nullptr)
        return;
    dialog->SetCallback(eventHandler);
    const std::int8_t own = session->GetMySlot();
    const std::vector<std::string> maps = session->GetMapNames();
    const std::vector<std::string> factions = session->GetFactionNames();
    FillList(kFactionList, factions);
    FillList(kMapList, maps);
    if (!maps.empty())
        if (auto* mapName = Find<tessel::DXStaticText>(kMapName))
            mapName->SetText(maps.front());
    const int names[2] = {kName0, kName1}, factionTexts[2] = {kFaction0, kFaction1}, ready[2] = {kReady0, kReady1};
    // Both rows start with the first faction's name; RefreshSlots then selects what the server
    // reports.
    for (int row = 0; row < 2; ++row) {
        auto* faction = Find<tessel::DXStaticText>(factionTexts[row]);
        if (faction != nullptr && !factions.empty())
            faction->SetText(factions.front());
        rows[row].Setup(Find<tessel::DXStaticText>(names[row]), faction, Find<tessel::DXCheckBoxGroup>(ready[row]),
                        factions, nullptr, nullptr);
    }
    dialog->SetVisible(true);
    std::fprintf(stderr, "Lobby: joined as player %d\n", own);
    // Only slots 0 and 1 have a row, so any other slot number gets no editor and never indexes
    // `rows`.
    if (own == 0 || own == 1) {
        rows[own].BeginEdit(Find<tessel::DXEditBox>(kNameBox));
        rows[own].SwapToEditor(Find<tessel::DXDropList>(kFactionList));
    }
    // Slot 0 keeps the start button and the level list and loses the plain level name; any other
    // slot sees only the name.
    if (own != 0) {
        if (auto* start = Find<tessel::DXControl>(kStart))
            start->SetVisible(false);
        if (auto* mapList = Find<tessel::DXControl>(kMapList))
            mapList->SetVisible(false);
    } else if (auto* mapName = Find<tessel::DXControl>(kMapName)) {
        mapName->SetVisible(false);
    }
}

void StateWaiting::RefreshLobbyStatus()
{
    const LobbyMap map = session->GetSelectedMap();
    const std::int8_t index = session->GetSelectedMapIndex();
    // An index of -1 leaves the list alone. Otherwise slot 0's list is set to the level the server
    // reports, whatever was selected before.
    if (index != -1 && session->GetMySlot() == 0)
        if (auto* mapList = Find<tessel::DXDropList>(kMapList)) {
            mapList->ClearSelection();
            mapList->SelectItem(index);
        }
    if (auto* mapName = Find<tessel::DXStaticText>(kMapName))
        mapName->SetText(map.name);
}

void StateWaiting::RefreshSlots()
{
    const std::vector<LobbyPlayer> players = session->GetPlayers();
    for (std::size_t i = 0; i < players.size(); ++i) {
        const LobbyPlayer& player = players[i];
        // The client id picks the row, not the place in the list: a player with id 1 at place 0
        // fills rows[1]. An id of -1 marks an empty place; there the place itself picks the row,
        // so it must be below 2.
        if (player.clientId == 0 || player.clientId == 1) {
            LobbySlotRow& row = rows[player.clientId];
            row.Select(static_cast<std::int8_t>(player.faction));
            row.SetReady(player.ready != 0);
            row.SetName(player.name);
        } else if (player.clientId == -1 && i < 2) {
            rows[i].SetName("Empty");
        }
    }
}

void StateWaiting::Exit()
{
    if (session != nullptr) {
        session->Stop();
        session.reset();
    }
    if (dialog != nullptr) {
        // FillList only adds items, so without this the next visit would add its levels to the old
        // ones.
        if (auto* mapList = Find<tessel::DXDropList>(kMapList))
            mapList->Clear();
        dialog->SetVisible(false);
    }
    filled = false;
    lastReport.clear();
    rows[0].Clear();
    rows[1].Clear();
    Background().HideBackground();
}

void StateWaiting::SendName(tessel::DXControl* box)
{
    const std::int8_t own = session->GetMySlot();
    auto* edit = dynamic_cast<tessel::DXEditBox*>(box);
    // Nothing is sent unless a key was typed since the last sending, so merely entering and
    // leaving the box causes no message.
    if (g_nameSent || own <= -1 || own >= 2 || edit == nullptr)
        return;
    session->SetPlayerName(own, edit->GetText());
    session->SendMessage(static_cast<std::int8_t>(tessel::GetLuaInt("CL_CHANGE_NAME")));
    g_nameSent = true;
}

void StateWaiting::HandleEvent(tessel::DXControl* sender, int event, int a)
{
    // Hovering is answered before the null tests, as the sound needs neither a sender nor a
    // session.
    if (event == tessel::EVENT_MOUSE_ENTER) {
        PlayHoverSound();
        return;
    }
    if (sender == nullptr || session == nullptr)
        return;
    const std::int8_t own = session->GetMySlot();
    switch (sender->GetID()) {
    case kReady0:
    case kReady1:
        // The ids of the ready boxes follow each other: 306 - 305 = 1, so the second box answers
        // only to slot 1.
        if (event == tessel::EVENT_CLICKED && own == sender->GetID() - kReady0)
            session->CheckReady();
        break;
    case kNameBox:
        if (event == tessel::EVENT_EDIT_KEY) {
            // Every key marks the name as unsent. Enter just releases the box; the name itself is
            // sent under EVENT_RELEASED.
            g_nameSent = false;
            if (a == kEnter)
                sender->Release();
        } else if (event == tessel::EVENT_RELEASED) {
            SendName(sender);
        }
        break;
    case kFactionList:
        // A ready player's faction is locked. The test of `own` comes first because it keeps the
        // index into `rows` within 0..1.
        if (event == tessel::EVENT_LIST_SELECT && (own == 0 || own == 1) && !rows[own].IsReady())
            session->SelectFaction(rows[own].GetSelectedText());
        break;
    case kMapList:
        if (event == tessel::EVENT_LIST_SELECT && own == 0 && !rows[0].IsReady())
            // The sender is the list inside the drop list, which carries its id.
            if (auto* mapList = Find<tessel::DXDropList>(kMapList)) {
                // The first selected item counts. An id of -1 is dropped before the cast, which
                // would turn it into 255.
                const std::vector<tessel::DXListItem*> selected = mapList->GetSelectedItems();
                if (!selected.empty() && selected.front()->GetID() != -1)
                    session->SelectMap(static_cast<std::uint8_t>(selected.front()->GetID()));
            }
        break;
    case kStart:
        if (event == tessel::EVENT_CLICKED)
            session->StartGame();
        break;
    case kLeave:
        if (event == tessel::EVENT_CLICKED) {
            // Leave can end the session through Exit, so nothing after it may use the session.
            Leave();
            PlayClickSound();
        }
        break;
    default:
        break;
    }
}
