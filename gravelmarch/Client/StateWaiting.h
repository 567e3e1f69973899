#pragma once
// The lobby (state 9): its LobbyClient follows the server's lobby, and once the lobby's lists have arrived
// dialog 300 shows the two player slots (name, faction, ready) and the chosen level. The player renames
// themself in the name box over their own row, chooses a faction in the list over it and gets ready with
// their own box; the player of slot 0 also chooses the level and starts the match. Everything shown is what
// the server reports. When the server starts the match the client passes to the match (state 8); Esc and
// Leave send "CL_DISCONNECT" and return to the direct-connect screen (state 7); a lost connection ends on
// the end screen (state 12), marked disconnected.
#include "gravelmarch/Client/LobbySlotRow.h"
#include "gravelmarch/Client/MenuState.h"

#include <memory>
#include <string>
#include <vector>

class LobbyClient;

namespace tessel {
class DXDialog;
}

class StateWaiting : public MenuState {
public:
    // The lobby's dialog and its controls, fixed ids the scripts give them.
    enum LobbyControl : int {
        kLobbyDialog = 300,
        kName0 = 301,
        kName1 = 302,
        kFaction0 = 303,
        kFaction1 = 304,
        kReady0 = 305,
        kReady1 = 306,
        kNameBox = 307,
        kFactionList = 308,
        kMapList = 309,
        kStart = 310,
        kLeave = 311,
        kMapName = 314,
    };

    explicit StateWaiting(StateMachine* owner);
    ~StateWaiting() override;

    void Enter() override;
    void Update() override;
    void Exit() override;

    void FillLobbyDialog();
    void RefreshLobbyStatus();
    void RefreshSlots();

    LobbyClient* GetSession() const { return session.get(); }
    bool IsFilled() const { return filled; }
    const LobbySlotRow& GetRow(int slot) const { return rows[slot]; }

    // The dialog's handler, with the typed character of the name box's reports.
    void HandleEvent(tessel::DXControl* sender, int event, int a);
    using OnEvent = StateCharEvents<StateWaiting, &StateWaiting::HandleEvent>;

private:
    static tessel::DXDialog* LobbyDialog();
    template <class Control>
    Control* Find(int id) const;
    void Leave();
    void SendName(tessel::DXControl* box);
    void FillList(int id, const std::vector<std::string>& names);
    void ReportChanges();

    tessel::DXDialog* dialog = nullptr;
    OnEvent eventHandler;
    std::unique_ptr<LobbyClient> session;
    bool filled = false;
    LobbySlotRow rows[2];
    std::string lastReport;
};
