#pragma once
// Script access to the audio manager: the class "AudioMgr" with its script methods, and "GetAudioMgr",
// which returns the one manager. Scripts get no constructor: a second manager would be a second mixer.
struct lua_State;

namespace tessel {

// Registers the audio classes and functions in the global namespace of `state` (luabind already open).
void RegisterAudioLuaBindings(lua_State* state);

}  // namespace tessel
