#pragma once
// Makes the game world visible to scripts: the object classes with their methods, the managers
// and the accessors that return them ("GetObjMgr", ...). Run once per program after the engine's
// registration (which supplies "Vector3" and "RenderNode"), before any game script runs.
// Registration is split over several units (one per group of classes) to keep each compile small.
struct lua_State;

void RegisterGameClasses();

// The groups, in the order RegisterGameClasses runs them (bases before derived classes).
void RegisterObjectBindings(lua_State* state);
void RegisterUnitBindings(lua_State* state);
void RegisterUnitClassBindings(lua_State* state);
void RegisterHeroBindings(lua_State* state);
void RegisterStructureBindings(lua_State* state);
void RegisterManagerBindings(lua_State* state);
void RegisterFormationBindings(lua_State* state);
void RegisterProjectileBindings(lua_State* state);
void RegisterSpellBindings(lua_State* state);
