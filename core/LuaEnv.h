#pragma once
// The one Lua state of the program, reached through the singleton facility:
//
//   tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
//   if (!lua.IsInitialised()) lua.Init();
//   lua.DoFile("config.lua");               // 0 on success, else Lua's status
//   lua.SetGlobal("defaultLatency", 100);
//   int latency = lua.GetGlobalInt("defaultLatency");
//
// Enumeration values are read with tessel::GetLuaInt (core/LuaLookup.h), which needs no Lua header;
// code that reads one global very often keeps its name in a tessel::LuaKey (core/LuaKey.h).
// Script errors never throw: the message (Lua's "file:line: text") goes to the Lua function
// "_ALERT" when the scripts define one, else to standard error. Every call leaves the Lua stack as
// it found it. Before Init the getters return their defaults and DoFile/DoString fail (saying so
// on standard error).
//
// Opened libraries: base, coroutine, table, io, string, math, debug (no package, no os), and
// luabind, so luabind registrations and objects may be used on GetState() right after Init.
#include <string>
#include <unordered_map>

struct lua_State;

namespace tessel {

class LuaKey;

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

    // The same reads by a name given as text (no std::string is made) or kept in a key (the name
    // is not hashed again either); the value is read anew each time.
    int GetGlobalInt(const char* name) const;
    int GetGlobalInt(const LuaKey& key) const;
    float GetGlobalFloat(const char* name) const;
    float GetGlobalFloat(const LuaKey& key) const;

    // Pushes the global's value on the stack of an open state. When reading it raised an error
    // (a metamethod of _G), pushes nil, reports the error like a script error and returns false.
    bool PushGlobal(const std::string& name) const;

    // Strict typed reads through luabind: int, long and float need a Lua number (int and long
    // truncated toward zero), std::string a Lua string. Anything else throws luabind::cast_failed.
    template <class T>
    void Get(const std::string& name, T& value) const;

private:
    int RunLoaded(int loadStatus);
    bool PushGlobalOf(const char* name) const;
    // True with the value when a kept name's global is a number (or a numeric string). Otherwise
    // false, and byName tells whether the read must be made again by name: the global is unset
    // while _G has a metatable, whose __index only the protected read may call.
    bool ReadKeptNumber(const LuaKey& key, double& value, bool& byName) const;  // lua_Number is double
    // The reader's stack slot of the key's interned name (0 when none can be made).
    int KeySlot(const LuaKey& key) const;

    lua_State* state_ = nullptr;
    bool initialised_ = false;
    // A thread of the state kept for reads by key: its stack holds the globals table at 1 and an
    // interned name in every slot above, one for each name a key has read.
    lua_State* reader_ = nullptr;
    mutable int readerTop_ = 0;
    mutable std::unordered_map<std::string, int> keySlots_;
    // Tells the states this object opened apart, so that a key never uses a slot of another.
    unsigned generation_ = 0;
};

template <> void LuaEnv::Get<int>(const std::string& name, int& value) const;
template <> void LuaEnv::Get<long>(const std::string& name, long& value) const;
template <> void LuaEnv::Get<float>(const std::string& name, float& value) const;
template <> void LuaEnv::Get<std::string>(const std::string& name, std::string& value) const;

}  // namespace tessel
