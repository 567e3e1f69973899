/*
 * Registers the engine binding into a closed Lua environment and checks from both sides that it
 * works: scripts call native functions and build nodes, and C++ reads back the constants. Each
 * test closes the state at both ends and calls the registration itself, which has to come first
 * because it opens the state that luabind::module and DoString then use.
 */
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/LuaObject.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <climits>

namespace {

tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

class EngineBindingsTest : public testing::Test {
protected:
    void SetUp() override { Lua().Close(); }  // the registration opens the state itself
    void TearDown() override { Lua().Close(); }
};

int Doubled(int value) { return value * 2; }

TEST_F(EngineBindingsTest, OpensTheStateSoScriptsCallRegisteredFunctions)
{
    tessel::RegisterEngineLuaBindings();
    ASSERT_TRUE(Lua().IsInitialised());
    // Further functions can be added once the registration has opened the state. Doubled(21) must
    // come back as 42.
    luabind::module(Lua().GetState())[luabind::def("Doubled", &Doubled)];
    EXPECT_EQ(Lua().DoString("result = Doubled(21)"), 0);
    EXPECT_EQ(Lua().GetGlobalInt("result"), 42);
}

TEST_F(EngineBindingsTest, ExposesTheIntegerMaximum)
{
    tessel::RegisterEngineLuaBindings();
    EXPECT_EQ(Lua().GetGlobalInt("MAXINT"), INT_MAX);
}

TEST_F(EngineBindingsTest, ExposesKeyConstantsAndTheAudioManager)
{
    tessel::RegisterEngineLuaBindings();
    EXPECT_EQ(Lua().GetGlobalInt("DIK_ESCAPE"), 1);
    EXPECT_EQ(Lua().GetGlobalInt("DIK_RETURN"), 28);
    EXPECT_EQ(Lua().DoString("assert(GetAudioMgr() ~= nil)"), 0);
}

TEST_F(EngineBindingsTest, ScriptsMakeAndSetSceneNodes)
{
    tessel::RegisterEngineLuaBindings();
    EXPECT_EQ(Lua().DoString("node = RenderNode(); node:SetShadowRadius(2); node:SetWeight(10);"
                             "node:SetClampOffset(0.5); assert(TextureFromFile ~= nil)"),
              0);
}

TEST_F(EngineBindingsTest, NativeExceptionsBecomeScriptErrors)
{
    tessel::RegisterEngineLuaBindings();
    // The unary plus turns the lambda into a plain function pointer, from which luabind can deduce
    // the signature.
    luabind::module(Lua().GetState())[luabind::def("Fails", +[] { throw std::runtime_error("no way"); })];
    // No _ALERT is defined in this state, so the message goes to standard error.
    testing::internal::CaptureStderr();
    EXPECT_NE(Lua().DoString("Fails()"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no way"), std::string::npos);
}

TEST_F(EngineBindingsTest, NumbersWrappedAsLuaObjectsReachScripts)
{
    tessel::RegisterEngineLuaBindings();
    ASSERT_EQ(Lua().DoString("function Sum(a, b) return a + b end"), 0);
    {
        luabind::object sum = luabind::globals(Lua().GetState())["Sum"];
        // 4000000000 does not fit a signed 32-bit int, so a conversion through int would spoil the
        // sum. The right result is 4000000000 - 5 = 3999999995.
        luabind::object result = sum(tessel::MakeLuaObject(-5), tessel::MakeLuaObject(4000000000u));
        EXPECT_DOUBLE_EQ(luabind::object_cast<double>(result), 3999999995.0);
    }  // objects go before the state closes
}

}  // namespace
