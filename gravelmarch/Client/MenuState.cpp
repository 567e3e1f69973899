/*
 * Gives the menu screens their common steps. A screen shows its dialog by the name of a Lua
 * global, which FindDialog turns into an id and then a dialog; events reach the screen's handler,
 * which filters them with HoverOrClick and compares senders with IsControl. ChangeTo and
 * Background both take their states from the StateFactory singleton.
 */
#include "gravelmarch/Client/MenuState.h"

#include "core/Application.h"
#include "core/GUI/DXControl.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/InputFocus.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Game/ReportOnce.h"
#include "gravelmarch/States/StateMachine.h"
#include "platform/window/Window.h"

#include <string>

namespace {
constexpr int kEscapeKey = 1;
}  // namespace

MenuState::MenuState(StateMachine* owner) : State(owner) {}

void MenuState::PostQuitMessage(int exitCode)
{
    // Without an application or a window the request is dropped.
    if (tessel::g_application != nullptr && tessel::g_application->GetWindow() != nullptr)
        tessel::g_application->GetWindow()->PostQuit(exitCode);
}

void MenuState::PlayHoverSound()
{
    tessel::Singleton<tessel::LuaEnv>::Instance().DoString("emit2D( HUD_MOUSEOVER )");
}

void MenuState::PlayClickSound()
{
    tessel::Singleton<tessel::LuaEnv>::Instance().DoString("emit2D( HUD_BUTTONCLICK )");
}

bool MenuState::HoverOrClick(int event)
{
    if (event == tessel::EVENT_MOUSE_ENTER)
        PlayHoverSound();
    return event == tessel::EVENT_CLICKED;
}

tessel::DXDialog* MenuState::FindDialog(const char* global)
{
    const int id = tessel::GetLuaInt(global);
    tessel::DXDialogManager& dialogs = tessel::Singleton<tessel::DXDialogManager>::Instance();
    // The id is looked for in the manager's map first, so GetDlg is asked only for dialogs that
    // exist.
    tessel::DXDialog* dialog = dialogs.GetDialogs().count(id) != 0 ? dialogs.GetDlg(id) : nullptr;
    if (dialog == nullptr)
        ReportOnce(std::string("menu dialog ") + global,
                   std::string("Menu: the scripts made no dialog ") + global + " (id " + std::to_string(id) + ")");
    return dialog;
}

bool MenuState::IsControl(const tessel::DXControl* sender, const char* global)
{
    // The global is read on every call, so an id the scripts reassign takes effect at once.
    return sender != nullptr && sender->GetID() == tessel::GetLuaInt(global);
}

void MenuState::BindEscape()
{
    input->MapActionToKey(kEscapeAction, tessel::Key(kEscapeKey, 0, 0));
}

bool MenuState::WasEscapePressed()
{
    // The focus must be a named local: it holds the context until the query has been made and
    // gives it back on return. An unnamed temporary would be gone before the query.
    InputFocus focus(input);
    return focus && input->WasActionPressed(kEscapeAction);
}

void MenuState::ShowDialog(const char* global, tessel::DXEventCallback handler)
{
    if (tessel::DXDialog* dialog = FindDialog(global)) {
        dialog->SetVisible(true);
        // The handler replaces the dialog's callback and stays installed after HideDialog, so the
        // state it points to must outlive any event the dialog can still send. When the dialog is
        // missing nothing is shown and the screen carries on.
        dialog->SetCallback(std::move(handler));
    }
}

void MenuState::ShowDialog(const char* global)
{
    // The callback is left alone, so a handler set earlier keeps receiving the events.
    if (tessel::DXDialog* dialog = FindDialog(global))
        dialog->SetVisible(true);
}

void MenuState::HideDialog(const char* global)
{
    if (tessel::DXDialog* dialog = FindDialog(global))
        dialog->SetVisible(false);
}

void MenuState::ChangeTo(int id)
{
    owner->ChangeState(tessel::Singleton<StateFactory>::Instance().GetState(id));
}

StateMainMenu& MenuState::Background()
{
    // The cast is unchecked: the factory must hold a StateMainMenu under kStateMainMenu, and it
    // must not be null.
    return *static_cast<StateMainMenu*>(tessel::Singleton<StateFactory>::Instance().GetState(kStateMainMenu));
}
