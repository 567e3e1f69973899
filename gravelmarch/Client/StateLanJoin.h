#pragma once
// The server list (state 6): GUI_SERVERLIST_DIALOG over the menu background lists the servers of the local
// network that answered its ServerBrowser's request; Join joins the selected one, Refresh asks again, Back
// returns to the multiplayer entry (state 3). Once a joined server has taken the player in, the lobby
// (state 9) follows. Only the first state the configuration names leads here.
#include "gravelmarch/Client/MenuState.h"

#include <memory>
#include <string>

class ServerBrowser;

class StateLanJoin : public MenuState {
public:
    explicit StateLanJoin(StateMachine* owner);
    ~StateLanJoin() override;

    void Enter() override;
    void Update() override;
    void Exit() override;

    ServerBrowser* GetSession() const { return session.get(); }

    using LanEvent = StateEvents<StateLanJoin>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    void Join();
    void DrawMessage() const;

    std::unique_ptr<ServerBrowser> session;
    LanEvent eventHandler;
};
