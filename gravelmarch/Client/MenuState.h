#pragma once
// What the client's menu screens share: Esc as action 1 of the state's own map, read under the active-context
// rule; their dialogs found by the ids the scripts give their GUI_ globals, shown with the screen's event
// handler and hidden again; the hover and click sounds; the main menu's animated background, which every menu
// screen shows; and the quit request.
#include "core/GUI/DXEventCallback.h"
#include "gravelmarch/States/State.h"

namespace tessel {
class DXControl;
class DXDialog;
}  // namespace tessel

class StateMainMenu;

// A menu state's handler for its dialog's events: one pointer back to the state, whose OnEvent takes each event.
template <class S>
class StateEvents {
public:
    explicit StateEvents(S* state) : state(state) {}
    void operator()(tessel::DXControl* sender, int event, int, int) const { state->OnEvent(sender, event); }

private:
    S* state;
};

// The same for a screen whose handler also reads the event's first number (the character an edit box reports).
template <class S, void (S::*Handle)(tessel::DXControl*, int, int)>
class StateCharEvents {
public:
    explicit StateCharEvents(S* state) : state(state) {}
    void operator()(tessel::DXControl* sender, int event, int a, int) const { (state->*Handle)(sender, event, a); }

private:
    S* state;
};

class MenuState : public State {
public:
    explicit MenuState(StateMachine* owner);

    // Ends the program's frame loop, as the main menu's quit button does.
    static void PostQuitMessage(int exitCode);
    // The snippets every menu's handler runs: the pointer entered a control, a control was clicked.
    static void PlayHoverSound();
    static void PlayClickSound();
    // Plays the hover sound when the pointer entered a control; true for a click, whose sound the caller plays
    // (before or after what the click does). Every other event is ignored.
    static bool HoverOrClick(int event);
    // The dialog whose id the Lua global holds; null (said once per name) when the scripts made none.
    static tessel::DXDialog* FindDialog(const char* global);
    // True when the sender is the control whose id the Lua global holds now.
    static bool IsControl(const tessel::DXControl* sender, const char* global);

protected:
    static constexpr unsigned kEscapeAction = 1;

    // Binds action 1 to Esc.
    void BindEscape();
    // Esc was pressed this frame and this state's map saw it.
    bool WasEscapePressed();

    static void ShowDialog(const char* global, tessel::DXEventCallback handler);
    static void ShowDialog(const char* global);
    static void HideDialog(const char* global);

    // Changes to the client state of that id.
    void ChangeTo(int id);
    // The main menu, whose background the menu screens show, animate and hide.
    static StateMainMenu& Background();
};
