/*
 * Puts two dialogs over the shared menu background on Enter and takes them down again on Exit, so
 * what one adds the other must remove. Esc is polled in Update, while clicks arrive through
 * OnEvent.
 */
#include "gravelmarch/Client/StateCredits.h"

#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"

StateCredits::StateCredits(StateMachine* owner) : MenuState(owner), eventHandler(this)
{
    BindEscape();
}

void StateCredits::Enter()
{
    Background().ShowBackground();
    // Only this dialog gets the handler; the decoration raises nothing here.
    ShowDialog("GUI_CREDITS_DIALOG", eventHandler);
    ShowDialog("GUI_CREDITS_FLORISH_DIALOG");
}

void StateCredits::Update()
{
    if (WasEscapePressed())
        ChangeTo(kStateMainMenu);
    Background().AnimateBackground();
}

void StateCredits::Exit()
{
    Background().HideBackground();
    HideDialog("GUI_CREDITS_DIALOG");
    HideDialog("GUI_CREDITS_FLORISH_DIALOG");
}

// The menu comes back first, then the click sounds.
void StateCredits::OnEvent(tessel::DXControl*, int event)
{
    if (!HoverOrClick(event))
        return;
    ChangeTo(kStateMainMenu);
    PlayClickSound();
}
