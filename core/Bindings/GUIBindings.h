#pragma once
// Registers the GUI for scripts: "GetDlgMgr" and the dialog manager ("AddSpriteSheet", "CreateDlg"), the
// control base "DXControl" and the dialog with its Add operations, and every control class with the methods
// scripts use. No GUI class has a script constructor but "DXHScrollbar", which does nothing: a control made
// outside a dialog would have no sheet, sprite or drawing. Controls stay the dialog's; scripts only refer to
// them. luabind must be open on the state.
struct lua_State;

namespace tessel {

void RegisterGUIBindings(lua_State* state);

// The parts, registered base first by RegisterGUIBindings.
void RegisterDialogBindings(lua_State* state);
void RegisterSimpleControlBindings(lua_State* state);
void RegisterCompositeControlBindings(lua_State* state);

}  // namespace tessel
