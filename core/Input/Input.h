#pragma once
// An action map (input context): its user's numbered actions, each with the keys and mouse buttons
// that trigger it. Queries answer only while this context is the input manager's active one.
// Made and owned by DXInputManager::CreateInput; users keep the pointer and never delete it.
#include "Key.h"

#include <map>
#include <vector>

namespace tessel {

class DXInputManager;

class Input {
public:
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // Append a binding to the action, whether or not the context is active. A key code or modifier outside
    // its range is refused: nothing is bound, the reason goes to the error stream, and the result is false.
    // The key as given: a keyboard code 1..255 (or an action code 257..264).
    bool MapActionToKey(unsigned action, const Key& key);
    // key.code is a mouse button 1..4 (0 binds nothing that ever fires): pressed, or released.
    bool MapActionToMouse(unsigned action, const Key& key);
    bool MapActionToMouseUp(unsigned action, const Key& key);

    // Level: one of the action's bindings is held now, with its modifiers.
    bool IsActionDown(unsigned action);
    // Edge: a binding was freshly pressed. Each key fires once per press, for the first query that sees it.
    bool WasActionPressed(unsigned action);
    // Consumes the action's keys and buttons for the rest of the frame, for every context.
    void ClearAction(unsigned action);

    char GetTypedChar();
    int GetMouseDeltaX();
    int GetMouseDeltaY();
    int GetMouseWheel();

    bool IsActive() const;
    // The action's bindings in the order they were mapped (empty when it has none).
    const std::vector<Key>& GetBindings(unsigned action) const;

private:
    friend class DXInputManager;
    explicit Input(DXInputManager& manager);

    bool AddBinding(unsigned action, Key key, KeyBindingKind kind, int offset, const char* operation);
    bool ModifiersHeld(const Key& key) const;
    bool ModifiersFreshlyPressed(const Key& key);
    bool ModifierFreshlyPressed(int modifier);
    bool KeyFreshlyPressed(int code);
    bool ReleaseSeen(int button);

    DXInputManager* manager_;
    std::map<unsigned, std::vector<Key>> actions_;
};

}  // namespace tessel
