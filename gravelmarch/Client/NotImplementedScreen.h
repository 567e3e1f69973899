#pragma once
// A screen of a mode the game does not offer: GUI_NOTIMPLEMENTED_DIALOG over the menu background. Only its
// control with the fixed id 1 leaves it, for the screen given; Esc does nothing here.
#include "gravelmarch/Client/MenuState.h"

class NotImplementedScreen : public MenuState {
public:
    static constexpr int kLeaveControl = 1;

    NotImplementedScreen(StateMachine* owner, int leaveTo);

    // Shows the dialog with the screen's handler, then the background.
    void Enter() override;
    void Update() override;
    void Exit() override;

    // The hover and click sounds, and the way out through control 1.
    using Events = StateEvents<NotImplementedScreen>;
    void OnEvent(tessel::DXControl* sender, int event);

private:
    Events eventHandler;
    int leaveTo;
};
