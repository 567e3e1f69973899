#pragma once
// The direct-connect screen (state 7): GUI_DC_DIALOG over the menu background, where the player types the
// server's IPv4 address into GUI_DC_INPUT and connects with Enter or GUI_DC_CONNECT. Its DirectConnector
// registers with the server; once the server has taken the player in, the lobby (state 9) follows. Back and
// Esc return to the player-mode menu (state 2). An address that is not four numbers 0..255 is refused before
// any connect, and why an attempt failed (no server there, a full server) is shown under the prompt; the
// screen stays, so the player can try again. The last address used is kept in the Lua global "TEMP_IP".
#include "gravelmarch/Client/MenuState.h"

#include <memory>
#include <cstddef>
#include <string>
#include <vector>

class DirectConnector;

namespace tessel {
class DXDialog;
}

class StateDCJoin : public MenuState {
public:
    static constexpr const char* kPrompt = "Enter IP address of computer.";
    static constexpr int kPromptX = 300, kPromptY = 200;
    // The message's lines, under the prompt and above the address box.
    static constexpr int kMessageX = 60, kMessageY = 232, kMessageLineGap = 22;
    static constexpr std::size_t kMessageLineLength = 72;

    explicit StateDCJoin(StateMachine* owner);
    ~StateDCJoin() override;

    void Enter() override;
    void Update() override;
    void Exit() override;

    // What the screen says about the last attempt; empty when nothing failed.
    std::string GetMessage() const;
    DirectConnector* GetSession() const { return session.get(); }

    // The text an address that does not parse is refused with.
    static std::string RefusalOf(const std::string& typed);
    // The message cut at spaces into lines of at most kMessageLineLength characters (a longer word keeps a line
    // of its own).
    static std::vector<std::string> WrapMessage(const std::string& message);

    // The dialog's handler: the typed character of the box's reports matters here, so it is passed on.
    void OnEvent(tessel::DXControl* sender, int event, int a);
    using DCJoinEvent = StateCharEvents<StateDCJoin, &StateDCJoin::OnEvent>;

private:
    // Connects to the address typed in the dialog's box; false when the box was empty.
    bool Connect(tessel::DXDialog* dialog);
    void DrawLines() const;

    DCJoinEvent eventHandler;
    std::unique_ptr<DirectConnector> session;
    std::string refusal;
};
