#include "LuaEnv.h"

#include "LuaKey.h"
#include "core/LuaStack.h"

#include "platform/fs.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace tessel {
namespace {

// Every state opened in the process has its own number, so that a key never uses a reference
// into another state, or into a state closed since.
unsigned g_lastGeneration = 0;

static_assert(std::is_same<lua_Number, double>::value, "reads by key hand the number on as a double");

void OpenLibrary(lua_State* state, const char* name, lua_CFunction open)
{
    luaL_requiref(state, name, open, 1);
    lua_pop(state, 1);
}

// The global as a luabind object, read protected like the other getters (nil when the read raised);
// the caller's object must go before the state closes.
luabind::object GlobalObject(const LuaEnv& lua, const std::string& name)
{
    lua_State* state = lua.GetState();
    if (state == nullptr)
        throw std::runtime_error("Lua global " + name + " read before the Lua state was opened");
    StackGuard guard(state);
    lua.PushGlobal(name);
    return luabind::object(luabind::from_stack(state, -1));
}

void RequireNumber(const luabind::object& value, const std::type_info& wanted)
{
    if (luabind::type(value) != LUA_TNUMBER)
        throw luabind::cast_failed(value.interpreter(), luabind::type_id(wanted));
}

// With the error value on top: hands it to "_ALERT" when that is a function, else to stderr.
void ReportError(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    if (message == nullptr)
        message = "(error object is not a string)";
    // Read raw: a metamethod of _G that raises would raise again here, outside any protection.
    lua_pushglobaltable(state);
    lua_pushliteral(state, "_ALERT");
    lua_rawget(state, -2);
    if (lua_isfunction(state, -1)) {
        lua_pushstring(state, message);
        if (lua_pcall(state, 1, 0, 0) == LUA_OK)
            return;
        const char* alertError = lua_tostring(state, -1);
        std::fprintf(stderr, "%s\n_ALERT failed: %s\n", message,
                     alertError != nullptr ? alertError : "(error object is not a string)");
        return;
    }
    std::fprintf(stderr, "%s\n", message);
}

// Global reads and writes go through a protected call: a script may give _G metamethods that
// raise errors, and an error outside a protected call would abort the program.
int ReadGlobal(lua_State* state)
{
    lua_getglobal(state, lua_tostring(state, 1));
    return 1;
}

int WriteGlobal(lua_State* state)
{
    lua_setglobal(state, lua_tostring(state, 1));  // pops the value above the name
    return 0;
}

// Calls the function below the arguments on top; a failure is reported and leaves nils as results.
bool CallProtected(lua_State* state, int arguments, int results)
{
    const int base = lua_gettop(state) - arguments - 1;
    if (lua_pcall(state, arguments, results, 0) == LUA_OK)
        return true;
    ReportError(state);
    lua_settop(state, base);
    for (int i = 0; i < results; ++i)
        lua_pushnil(state);
    return false;
}

}  // namespace

void LuaEnv::Init()
{
    if (initialised_)
        return;
    state_ = luaL_newstate();
    OpenLibrary(state_, "_G", luaopen_base);
    OpenLibrary(state_, LUA_COLIBNAME, luaopen_coroutine);
    OpenLibrary(state_, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(state_, LUA_IOLIBNAME, luaopen_io);
    OpenLibrary(state_, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(state_, LUA_MATHLIBNAME, luaopen_math);
    OpenLibrary(state_, LUA_DBLIBNAME, luaopen_debug);
    luabind::open(state_);
    reader_ = lua_newthread(state_);
    luaL_ref(state_, LUA_REGISTRYINDEX);  // keeps the thread for the state's life
    lua_pushglobaltable(reader_);
    readerTop_ = 1;
    keySlots_.clear();
    initialised_ = true;
    generation_ = ++g_lastGeneration;
}

void LuaEnv::Close()
{
    if (state_ != nullptr)
        lua_close(state_);
    state_ = nullptr;
    reader_ = nullptr;
    readerTop_ = 0;
    keySlots_.clear();
    initialised_ = false;
    generation_ = 0;
}

int LuaEnv::DoFile(const std::string& path)
{
    if (state_ == nullptr) {
        std::fprintf(stderr, "cannot run %s: the Lua state is not open\n", path.c_str());
        return LUA_ERRFILE;
    }
    StackGuard guard(state_);
    std::string resolved = platform::ResolvePath(path);
    return RunLoaded(luaL_loadfile(state_, resolved.c_str()));
}

int LuaEnv::DoString(const std::string& text)
{
    if (state_ == nullptr) {
        std::fprintf(stderr, "cannot run [string \"%s\"]: the Lua state is not open\n", text.c_str());
        return LUA_ERRRUN;
    }
    StackGuard guard(state_);
    return RunLoaded(luaL_loadbuffer(state_, text.data(), text.size(), text.c_str()));
}

// With the loaded chunk (or the load error) on top of the stack: runs it, reports a failure.
int LuaEnv::RunLoaded(int loadStatus)
{
    int status = loadStatus;
    if (status == LUA_OK)
        status = lua_pcall(state_, 0, LUA_MULTRET, 0);
    if (status != LUA_OK)
        ReportError(state_);
    return status;
}

void LuaEnv::SetGlobal(const std::string& name, int value)
{
    if (state_ == nullptr)
        return;
    StackGuard guard(state_);
    lua_pushcfunction(state_, WriteGlobal);
    lua_pushstring(state_, name.c_str());
    lua_pushnumber(state_, static_cast<lua_Number>(value));
    CallProtected(state_, 2, 0);
}

void LuaEnv::SetGlobal(const std::string& name, const char* value)
{
    if (state_ == nullptr)
        return;
    StackGuard guard(state_);
    lua_pushcfunction(state_, WriteGlobal);
    lua_pushstring(state_, name.c_str());
    lua_pushstring(state_, value != nullptr ? value : "");
    CallProtected(state_, 2, 0);
}

bool LuaEnv::PushGlobalOf(const char* name) const
{
    // Enumeration values are read on every comparison the game makes: a global that is set is read raw, with
    // no protected call. Only an absent one can reach a metamethod of _G (Lua consults __index only then),
    // and that read is protected, since the metamethod may raise.
    lua_pushglobaltable(state_);
    lua_pushstring(state_, name);
    lua_rawget(state_, -2);
    const bool readRaw = !lua_isnil(state_, -1) || !lua_getmetatable(state_, -2);
    if (readRaw) {
        lua_remove(state_, -2);  // the global table
        return true;
    }
    lua_pop(state_, 3);  // the metatable, the nil and the global table
    lua_pushcfunction(state_, ReadGlobal);
    lua_pushstring(state_, name);
    return CallProtected(state_, 1, 1);
}

bool LuaEnv::PushGlobal(const std::string& name) const
{
    return PushGlobalOf(name.c_str());
}

int LuaEnv::KeySlot(const LuaKey& key) const
{
    if (key.m_generation == generation_)
        return key.m_reference;
    int slot = 0;
    auto found = keySlots_.find(key.m_name);
    if (found != keySlots_.end()) {
        slot = found->second;
    } else {
        if (!lua_checkstack(reader_, 1))
            return 0;
        lua_pushstring(reader_, key.m_name);
        slot = ++readerTop_;
        keySlots_.emplace(key.m_name, slot);
    }
    key.m_reference = slot;
    key.m_generation = generation_;
    return slot;
}

bool LuaEnv::ReadKeptNumber(const LuaKey& key, double& value, bool& byName) const
{
    byName = false;
    if (state_ == nullptr)
        return false;
    const int slot = KeySlot(key);
    if (slot == 0) {
        byName = true;
        return false;
    }
    // A raw read, as by name: the reader's stack is left as it was.
    lua_pushvalue(reader_, slot);
    lua_rawget(reader_, 1);
    int isNumber = 0;
    value = lua_tonumberx(reader_, -1, &isNumber);
    if (!isNumber)
        byName = lua_isnil(reader_, -1) && lua_getmetatable(reader_, 1);
    lua_settop(reader_, readerTop_);
    return isNumber != 0;
}

bool LuaEnv::GetGlobalBool(const std::string& name) const
{
    if (state_ == nullptr)
        return false;
    StackGuard guard(state_);
    PushGlobalOf(name.c_str());
    return lua_toboolean(state_, -1) != 0;
}

int LuaEnv::GetGlobalInt(const std::string& name) const
{
    return GetGlobalInt(name.c_str());
}

int LuaEnv::GetGlobalInt(const char* name) const
{
    if (state_ == nullptr)
        return -1;
    StackGuard guard(state_);
    PushGlobalOf(name);
    int isNumber = 0;
    lua_Number value = lua_tonumberx(state_, -1, &isNumber);
    return isNumber ? TruncateToward0<int>(value) : -1;
}

int LuaEnv::GetGlobalInt(const LuaKey& key) const
{
    lua_Number value = 0;
    bool byName = false;
    if (ReadKeptNumber(key, value, byName))
        return TruncateToward0<int>(value);
    return byName ? GetGlobalInt(key.m_name) : -1;
}

float LuaEnv::GetGlobalFloat(const std::string& name) const
{
    return GetGlobalFloat(name.c_str());
}

float LuaEnv::GetGlobalFloat(const char* name) const
{
    if (state_ == nullptr)
        return 0.0f;
    StackGuard guard(state_);
    PushGlobalOf(name);
    int isNumber = 0;
    lua_Number value = lua_tonumberx(state_, -1, &isNumber);
    return isNumber ? static_cast<float>(value) : 0.0f;
}

float LuaEnv::GetGlobalFloat(const LuaKey& key) const
{
    lua_Number value = 0;
    bool byName = false;
    if (ReadKeptNumber(key, value, byName))
        return static_cast<float>(value);
    return byName ? GetGlobalFloat(key.m_name) : 0.0f;
}

std::string LuaEnv::GetGlobalString(const std::string& name) const
{
    if (state_ == nullptr)
        return std::string();
    StackGuard guard(state_);
    PushGlobalOf(name.c_str());
    int type = lua_type(state_, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return std::string();
    size_t length = 0;
    const char* text = lua_tolstring(state_, -1, &length);  // formats a number with "%.14g"
    return std::string(text, length);
}

template <>
void LuaEnv::Get<int>(const std::string& name, int& value) const
{
    luabind::object global = GlobalObject(*this, name);
    RequireNumber(global, typeid(int));
    value = TruncateToward0<int>(luabind::object_cast<lua_Number>(global));
}

template <>
void LuaEnv::Get<long>(const std::string& name, long& value) const
{
    luabind::object global = GlobalObject(*this, name);
    RequireNumber(global, typeid(long));
    value = TruncateToward0<long>(luabind::object_cast<lua_Number>(global));
}

template <>
void LuaEnv::Get<float>(const std::string& name, float& value) const
{
    value = luabind::object_cast<float>(GlobalObject(*this, name));
}

template <>
void LuaEnv::Get<std::string>(const std::string& name, std::string& value) const
{
    value = luabind::object_cast<std::string>(GlobalObject(*this, name));
}

}  // namespace tessel
