#pragma once
// The credits (state 11): GUI_CREDITS_DIALOG and its decoration GUI_CREDITS_FLORISH_DIALOG over the menu
// background. A click on any control of the credits dialog, or Esc, returns to the main menu.
#include "gravelmarch/Client/MenuState.h"

class StateCredits : public MenuState {
public:
    explicit StateCredits(StateMachine* owner);

    void Enter() override;
    void Update() override;
    void Exit() override;

    using CreditsEvent = StateEvents<StateCredits>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    CreditsEvent eventHandler;
};
