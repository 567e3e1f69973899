#pragma once
// The player-mode choice (state 2): GUI_PLAYERMODE_DIALOG over the menu background. Multiplayer leads to
// state 3, single player to state 4; Back and Esc return to the main menu.
#include "gravelmarch/Client/MenuState.h"

class StatePlayerMode : public MenuState {
public:
    explicit StatePlayerMode(StateMachine* owner);

    void Enter() override;
    void Update() override;
    void Exit() override;

    using StatePMEvent = StateEvents<StatePlayerMode>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    StatePMEvent eventHandler;
};
