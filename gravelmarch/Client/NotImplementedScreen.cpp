/*
 * Shows a placeholder dialog over the main menu's background, animates that background on each
 * update and hides both on exit. Clicks come in through OnEvent.
 */
#include "gravelmarch/Client/NotImplementedScreen.h"

#include "core/GUI/DXControl.h"
#include "gravelmarch/Client/StateMainMenu.h"

NotImplementedScreen::NotImplementedScreen(StateMachine* owner, int leaveTo)
    : MenuState(owner), eventHandler(this), leaveTo(leaveTo)
{
}

void NotImplementedScreen::Enter()
{
    ShowDialog("GUI_NOTIMPLEMENTED_DIALOG", eventHandler);
    Background().ShowBackground();
}

void NotImplementedScreen::Update()
{
    Background().AnimateBackground();
}

void NotImplementedScreen::Exit()
{
    HideDialog("GUI_NOTIMPLEMENTED_DIALOG");
    Background().HideBackground();
}

void NotImplementedScreen::OnEvent(tessel::DXControl* sender, int event)
{
    if (!HoverOrClick(event))
        return;
    // Any click sounds, whichever control sent it; only control 1 goes on to change the state.
    PlayClickSound();
    if (sender != nullptr && sender->GetID() == kLeaveControl)
        ChangeTo(leaveTo);
}
