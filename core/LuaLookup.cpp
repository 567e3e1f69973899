#include "LuaLookup.h"

#include "LuaEnv.h"
#include "Singleton.h"

namespace tessel {
namespace {

LuaEnv& Env()
{
    // The holder never changes; keeping it makes each lookup one virtual call and a null check.
    static lifetime<LuaEnv>* const holder = lifetime<LuaEnv>::holder();
    return Singleton<LuaEnv>::Instance(holder);
}

}  // namespace

int GetLuaInt(const std::string& name) { return Env().GetGlobalInt(name); }
int GetLuaInt(const char* name) { return Env().GetGlobalInt(name); }
int GetLuaInt(const LuaKey& key) { return Env().GetGlobalInt(key); }

float GetLuaFloat(const std::string& name) { return Env().GetGlobalFloat(name); }
float GetLuaFloat(const char* name) { return Env().GetGlobalFloat(name); }
float GetLuaFloat(const LuaKey& key) { return Env().GetGlobalFloat(key); }

}  // namespace tessel
