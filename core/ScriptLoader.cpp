#include "ScriptLoader.h"

#include "LuaEnv.h"
#include "Singleton.h"
#include "platform/fs.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>

namespace tessel {
namespace {

LuaEnv& Env() { return Singleton<LuaEnv>::Instance(); }

bool Contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool ScriptLoader::LoadConfig(const std::string& configFile)
{
    bool ok = true;
    if (Env().DoFile(configFile) != 0) {
        std::fprintf(stderr, "Configuration script failed: %s\n", configFile.c_str());
        ok = false;  // its tables are whatever the globals held before; loading goes on
    }
    std::vector<std::string> named;
    ok = ReadConfigTable("gDirectories", named) && ok;
    directories_.insert(directories_.end(), named.begin(), named.end());
    ok = LoadCriticalScripts() && ok;
    ok = LoadDirectories() && ok;
    return ok;
}

bool ScriptLoader::LoadCriticalScripts()
{
    critical_.clear();
    criticalTried_.clear();
    std::vector<std::string> listed;
    bool ok = ReadConfigTable("gCriticalScripts", listed);
    for (const std::string& path : listed) {
        if (path.empty())
            continue;
        criticalTried_.push_back(path);
        ok = RunListed(path, critical_) && ok;
    }
    return ok;
}

bool ScriptLoader::LoadDirectories()
{
    scripts_.clear();
    bool ok = true;
    for (const std::string& directory : directories_) {
        std::vector<platform::DirectoryEntry> entries;
        std::string error;
        if (!platform::ListDirectory(directory, entries, &error)) {
            std::fprintf(stderr, "Script directory cannot be read: %s\n", error.c_str());
            bad_.push_back(directory);
            ok = false;
            continue;
        }
        for (const platform::DirectoryEntry& entry : entries) {
            if (entry.isDirectory)
                continue;
            const std::string path = directory + "/" + entry.name;
            // A failed critical script too: running it again would only report it a second time.
            if (Contains(criticalTried_, path))
                continue;
            ok = RunListed(path, scripts_) && ok;
        }
    }
    return ok;
}

// Runs one script; it stays in `ran` on success and moves to the bad list on failure.
bool ScriptLoader::RunListed(const std::string& path, std::vector<std::string>& ran)
{
    ran.push_back(path);
    if (Env().DoFile(path) == 0)
        return true;
    std::fprintf(stderr, "Script failed: %s\n", path.c_str());
    ran.pop_back();
    bad_.push_back(path);
    return false;
}

// The string values of the global table `tableName`, in Lua's traversal order (1..n for an array);
// numbers are taken as Lua writes them. A missing table gives nothing; a global that is not a
// table, or a value that is neither string nor number, is reported and skipped (returns false).
bool ScriptLoader::ReadConfigTable(const char* tableName, std::vector<std::string>& values) const
{
    lua_State* L = Env().GetState();
    if (L == nullptr)
        return false;
    const int top = lua_gettop(L);
    bool ok = Env().PushGlobal(tableName);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            int type = lua_type(L, -1);
            if (type == LUA_TSTRING || type == LUA_TNUMBER) {
                size_t length = 0;
                const char* text = lua_tolstring(L, -1, &length);  // the value slot, not the key
                values.emplace_back(text, length);
            } else {
                std::fprintf(stderr, "%s holds a %s, not a script name; skipped\n", tableName,
                             lua_typename(L, type));
                ok = false;
            }
            lua_pop(L, 1);
        }
    } else if (!lua_isnil(L, -1)) {
        std::fprintf(stderr, "%s is a %s, not a table; ignored\n", tableName,
                     lua_typename(L, lua_type(L, -1)));
        ok = false;
    }
    lua_settop(L, top);
    return ok;
}

}  // namespace tessel
