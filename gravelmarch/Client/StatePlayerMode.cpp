/*
 * Ties the dialog to the time this state is active and turns its clicks, and Esc, into changes of
 * state. Enter passes `eventHandler`, built on this object, along with the dialog, and OnEvent
 * picks the next state by the control's name; Update asks for Esc itself.
 */
#include "gravelmarch/Client/StatePlayerMode.h"

#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"

StatePlayerMode::StatePlayerMode(StateMachine* owner) : MenuState(owner), eventHandler(this)
{
    BindEscape();
}

void StatePlayerMode::Enter()
{
    Background().ShowBackground();
    ShowDialog("GUI_PLAYERMODE_DIALOG", eventHandler);
}

void StatePlayerMode::Update()
{
    Background().AnimateBackground();
    if (WasEscapePressed())
        ChangeTo(kStateMainMenu);
}

void StatePlayerMode::Exit()
{
    Background().HideBackground();
    HideDialog("GUI_PLAYERMODE_DIALOG");
}

void StatePlayerMode::OnEvent(tessel::DXControl* sender, int event)
{
    // Events for which HoverOrClick returns false end here, without a click sound.
    if (!HoverOrClick(event))
        return;
    PlayClickSound();
    if (IsControl(sender, "GUI_PLAYERMODE_MULTI"))
        ChangeTo(kStateMultiPlayer);
    else if (IsControl(sender, "GUI_PLAYERMODE_SINGLE"))
        ChangeTo(kStateSinglePlayer);
    else if (IsControl(sender, "GUI_PLAYERMODE_BACK"))
        ChangeTo(kStateMainMenu);
}
