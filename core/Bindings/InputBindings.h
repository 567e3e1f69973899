#pragma once
// Registers the input classes scripts bind actions with: "Input" (MapActionToKey, MapActionToMouse,
// MapActionToMouseUp; no constructor, action maps belong to the input service) and "Key" (code, two
// modifiers). luabind must be open on the state.
struct lua_State;

namespace tessel {

void RegisterInputBindings(lua_State* state);

}  // namespace tessel
