// Cost of reading an enumeration value by name: the raw lookup every comparison in the game uses,
// beside the same lookup through a luabind object.
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Singleton.h"

#include <benchmark/benchmark.h>
#include <luabind/luabind.hpp>

#include <string>

namespace {

tessel::LuaEnv& OpenedEnv()
{
    tessel::LuaEnv& env = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!env.IsInitialised()) {
        env.Init();
        // A realistic globals table: a few hundred enumeration values beside the one read.
        env.DoString("for i = 1, 400 do _G['ENUM_VALUE_' .. i] = i end MOVE_ATTACK_ORDER = 17");
    }
    return env;
}

void BM_GetLuaInt(benchmark::State& state)
{
    OpenedEnv();
    const std::string name = "MOVE_ATTACK_ORDER";
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::GetLuaInt(name));
    state.SetLabel("ns per lookup");
}
BENCHMARK(BM_GetLuaInt);

void BM_GetLuaIntFromLiteral(benchmark::State& state)
{
    OpenedEnv();
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::GetLuaInt("MOVE_ATTACK_ORDER"));  // makes a std::string each time
}
BENCHMARK(BM_GetLuaIntFromLiteral);

void BM_LuabindObjectLookup(benchmark::State& state)
{
    lua_State* L = OpenedEnv().GetState();
    const std::string name = "MOVE_ATTACK_ORDER";
    for (auto _ : state) {
        luabind::object value = luabind::globals(L)[name];
        benchmark::DoNotOptimize(luabind::object_cast<int>(value));
    }
}
BENCHMARK(BM_LuabindObjectLookup);

void BM_MissingGlobal(benchmark::State& state)
{
    OpenedEnv();
    const std::string name = "NOT_DEFINED_ANYWHERE";
    for (auto _ : state)
        benchmark::DoNotOptimize(tessel::GetLuaInt(name));
}
BENCHMARK(BM_MissingGlobal);

}  // namespace
