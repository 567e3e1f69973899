#pragma once
// The one Lua state of the program, reached through the singleton facility:
//
//   tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
//   if (!lua.IsInitialised()) lua.Init();
//   lua.DoFile("config.lua");               // 0 on success, else Lua's status
//   lua.SetGlobal("defaultLatency", 100);
//   int latency = lua.GetGlobalInt("defaultLatency");
//
// Enumeration values are read with tessel::GetLuaInt (core/LuaLookup.h), which needs no Lua header.
// Script errors never throw: the message (Lua's "file:line: text") goes to the Lua function
// "_ALERT" when the scripts define one, else to standard error. Every call leaves the Lua stack as
// it found it. Before Init the getters return their defaults and DoFile/DoString fail (saying so
// on standard error).
//
// Opened libraries: base, coroutine, table, io, string, math, debug (no package, no os), and
// luabind, so luabind registrations and objects may be used on GetState() right after Init.
#include <string>

struct lua_State;

namespace tessel {

class LuaEnv {
public:
    LuaEnv() = default;
    // The state stays open: objects destroyed later may still release references into it.
    ~LuaEnv() = default;
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // Opens the state and its libraries. A second call while open does nothing.
    void Init();
    // Closes the state (tests and tools that need a fresh one). Every luabind::object made on it
    // must be gone first. Init may be called again afterwards.
    void Close();

    lua_State* GetState() const { return state_; }
    bool IsInitialised() const { return initialised_; }

    int DoFile(const std::string& path);
    int DoString(const std::string& text);

    void SetGlobal(const std::string& name, int value);
    void SetGlobal(const std::string& name, const char* value);

    // Lua truth: false for nil and false, true for anything else (0 and "" included).
    bool GetGlobalBool(const std::string& name) const;
    // A number or numeric string truncated toward zero (clamped to the int range); else -1.
    int GetGlobalInt(const std::string& name) const;
    // A number or numeric string as float; else 0.
    float GetGlobalFloat(const std::string& name) const;
    // A string as is, a number as Lua formats it ("%.14g"); else "".
    std::string GetGlobalString(const std::string& name) const;

    // Pushes the global's value on the stack of an open state. When reading it raised an error
    // (a metamethod of _G), pushes nil, reports the error like a script error and returns false.
    bool PushGlobal(const std::string& name) const;

    // Strict typed reads through luabind: int, long and float need a Lua number (int and long
    // truncated toward zero), std::string a Lua string. Anything else throws luabind::cast_failed.
    template <class T>
    void Get(const std::string& name, T& value) const;

private:
    int RunLoaded(int loadStatus);

    lua_State* state_ = nullptr;
    bool initialised_ = false;
};

template <> void LuaEnv::Get<int>(const std::string& name, int& value) const;
template <> void LuaEnv::Get<long>(const std::string& name, long& value) const;
template <> void LuaEnv::Get<float>(const std::string& name, float& value) const;
template <> void LuaEnv::Get<std::string>(const std::string& name, std::string& value) const;

}  // namespace tessel
