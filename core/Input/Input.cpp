#include "Input.h"

#include "DXInputManager.h"

#include <iostream>

namespace tessel {
namespace {
const std::vector<Key> kNoBindings;
}

Input::Input(DXInputManager& manager) : manager_(&manager) {}

Input::~Input() = default;

bool Input::MapActionToKey(unsigned action, const Key& key) {
    return AddBinding(action, key, KeyBindingKind::ActionCode, 0, "MapActionToKey");
}

bool Input::MapActionToMouse(unsigned action, const Key& key) {
    return AddBinding(action, key, KeyBindingKind::MouseButton, keycode::kMouseHeldBase, "MapActionToMouse");
}

bool Input::MapActionToMouseUp(unsigned action, const Key& key) {
    return AddBinding(action, key, KeyBindingKind::MouseButton, keycode::kMouseReleasedBase, "MapActionToMouseUp");
}

bool Input::AddBinding(unsigned action, Key key, KeyBindingKind kind, int offset, const char* operation) {
    const std::string problem = FindKeyProblem(key, kind);
    if (!problem.empty()) {
        std::cerr << "Input: " << operation << " for action " << action << " refused: " << problem << '\n';
        return false;
    }
    if (key.code != keycode::kNone) key.code += offset;
    actions_[action].push_back(key);
    return true;
}

bool Input::IsActive() const { return manager_->GetActiveInput() == this; }

const std::vector<Key>& Input::GetBindings(unsigned action) const {
    auto found = actions_.find(action);
    return found == actions_.end() ? kNoBindings : found->second;
}

bool Input::IsActionDown(unsigned action) {
    if (!IsActive()) return false;
    for (const Key& key : GetBindings(action)) {
        if (keycode::IsKeyboard(key.code)) {
            if (manager_->IsKeyDown(key.code) && ModifiersHeld(key)) return true;
        } else if (keycode::IsMouseHeld(key.code)) {
            if (manager_->IsMouseButtonDown(key.code - keycode::kMouseHeldBase) && ModifiersHeld(key)) return true;
        } else if (keycode::IsMouseReleased(key.code)) {
            // A release whose modifiers are not held is used up without firing.
            if (ReleaseSeen(key.code - keycode::kMouseReleasedBase) && ModifiersHeld(key)) return true;
        }
    }
    return false;
}

bool Input::WasActionPressed(unsigned action) {
    if (!IsActive()) return false;
    for (const Key& key : GetBindings(action)) {
        bool mainFired = false;
        if (keycode::IsKeyboard(key.code)) {
            mainFired = KeyFreshlyPressed(key.code);
        } else if (keycode::IsMouseHeld(key.code)) {
            // A press has no latch: every query in the frame of the press sees it until it is cleared.
            mainFired = manager_->WasMouseButtonPressed(
                static_cast<unsigned char>(key.code - keycode::kMouseHeldBase));
        } else if (keycode::IsMouseReleased(key.code)) {
            mainFired = ReleaseSeen(key.code - keycode::kMouseReleasedBase);
        }
        // The main key is latched before the modifiers are looked at, so a modifier pressed after it never fires.
        if (mainFired && ModifiersFreshlyPressed(key)) return true;
    }
    return false;
}

void Input::ClearAction(unsigned action) {
    if (!IsActive()) return;
    for (const Key& key : GetBindings(action)) {
        if (keycode::IsKeyboard(key.code)) manager_->ClearKey(key.code);
        if (keycode::IsMouseHeld(key.code)) manager_->ClearMouseButton(key.code - keycode::kMouseHeldBase);
        if (keycode::IsMouseReleased(key.code)) manager_->ClearMouseButton(key.code - keycode::kMouseReleasedBase);
        if (key.modifier1 != 0) manager_->ClearKey(key.modifier1);
        if (key.modifier2 != 0) manager_->ClearKey(key.modifier2);
    }
}

char Input::GetTypedChar() { return IsActive() ? manager_->GetTypedChar() : 0; }
int Input::GetMouseDeltaX() { return IsActive() ? manager_->GetMouseState().x : 0; }
int Input::GetMouseDeltaY() { return IsActive() ? manager_->GetMouseState().y : 0; }
int Input::GetMouseWheel() { return IsActive() ? manager_->GetMouseState().wheel : 0; }

bool Input::ModifiersHeld(const Key& key) const {
    auto held = [this](int modifier) {
        return modifier == keycode::kNone || (keycode::IsKeyboard(modifier) && manager_->IsKeyDown(modifier));
    };
    return held(key.modifier1) && held(key.modifier2);
}

bool Input::ModifiersFreshlyPressed(const Key& key) {
    return ModifierFreshlyPressed(key.modifier1) && ModifierFreshlyPressed(key.modifier2);
}

bool Input::ModifierFreshlyPressed(int modifier) {
    if (modifier == keycode::kNone) return true;
    return KeyFreshlyPressed(modifier);
}

// The edge latch of one keyboard key: seen up clears it; seen down with the latch clear sets it and fires.
bool Input::KeyFreshlyPressed(int code) {
    if (!keycode::IsKeyboard(code)) return false;
    std::uint8_t& latch = manager_->keyLatches_[static_cast<std::size_t>(code)];
    if (!manager_->IsKeyDown(code)) {
        latch = 0;
        return false;
    }
    if (latch) return false;
    latch = 1;
    return true;
}

// The release latch of a button: set while a query sees it held, used up by the first query that sees it up.
bool Input::ReleaseSeen(int button) {
    std::uint8_t& latch = manager_->mouseReleaseLatches_[static_cast<std::size_t>(button - 1)];
    if (manager_->IsMouseButtonDown(button)) {
        latch = 1;
        return false;
    }
    if (!latch) return false;
    latch = 0;
    return true;
}

}  // namespace tessel
