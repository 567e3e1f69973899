/*
 * Runs small Lua scripts against the engine bindings and compares the values they leave in globals
 * with C++ ones. The Lua environment is one shared instance, so the fixture closes it around each
 * test and registers the bindings anew. DoString returns 0 on success, and results come back
 * through Global for bound types or Number for a numeric expression.
 */
#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Math/ColorRGB.h"
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix3.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"
#include "core/Math/Vector4.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

namespace {

tessel::LuaEnv& Lua() { return tessel::Singleton<tessel::LuaEnv>::Instance(); }

class MathBindingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Closing comes first to drop what an earlier user left behind; closing after registration
        // would discard the bindings too.
        Lua().Close();
        tessel::RegisterEngineLuaBindings();
    }
    void TearDown() override { Lua().Close(); }

    // A copy of the bound value in the global of that name; the luabind object is gone before the state.
    template <class T>
    T Global(const char* name)
    {
        luabind::object value = luabind::globals(Lua().GetState())[name];
        return luabind::object_cast<T>(value);
    }

    float Number(const char* expression)
    {
        // ASSERT_EQ would not compile in a function that returns a value, so a failed script is
        // recorded and the read still happens.
        EXPECT_EQ(Lua().DoString(std::string("result = ") + expression), 0) << expression;
        return Lua().GetGlobalFloat("result");
    }
};

TEST_F(MathBindingsTest, Vector3FieldsAndOperators)
{
    // Covers both directions of field access: the script writes d.y and reads a.x, a.y and a.z.
    ASSERT_EQ(Lua().DoString("a = Vector3(1, 2, 3) * 2\n"
                             "b = Vector3(1, 2, 3) + Vector3(10, 20, 30)\n"
                             "c = Vector3(1, 2, 3) - Vector3(1, 1, 1)\n"
                             "d = Vector3(0, 0, 0)\n"
                             "d.y = 7\n"
                             "ax, ay, az = a.x, a.y, a.z"),
              0);
    EXPECT_EQ(Global<math::Vector3>("a"), math::Vector3(2, 4, 6));
    EXPECT_EQ(Global<math::Vector3>("b"), math::Vector3(11, 22, 33));
    EXPECT_EQ(Global<math::Vector3>("c"), math::Vector3(0, 1, 2));
    EXPECT_EQ(Global<math::Vector3>("d"), math::Vector3(0, 7, 0));
    EXPECT_EQ(Lua().GetGlobalFloat("ay"), 4.0f);
}

TEST_F(MathBindingsTest, NumberTimesVectorIsAScriptError)
{
    // Capture must begin before the script runs, because the error text is written to stderr
    // during DoString. C++ accepts a number on the left, but scripts must put the vector first.
    testing::internal::CaptureStderr();
    EXPECT_NE(Lua().DoString("bad = 2 * Vector3(1, 2, 3)"), 0);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST_F(MathBindingsTest, MatricesAndColours)
{
    // These fractions are exact in binary, so passing through Lua numbers cannot change them and
    // exact comparison works.
    ASSERT_EQ(Lua().DoString("m4 = Matrix4()\nm3 = Matrix3()\nc = ColorRGBA(0.25, 0.5, 0.75, 1)\n"
                             "v4 = Vector4(1, 2, 3, 4)\nrgb = ColorRGB(1, 0, 0)"),
              0);
    EXPECT_EQ(Global<math::Matrix4>("m4"), math::Matrix4());
    const math::Matrix3 zero = Global<math::Matrix3>("m3");
    for (const auto& row : zero.m)
        for (float e : row)
            EXPECT_EQ(e, 0.0f);
    EXPECT_EQ(Global<tessel::ColorRGBA>("c"), tessel::ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(Global<math::Vector4>("v4"), math::Vector4(1, 2, 3, 4));
    EXPECT_EQ(Global<tessel::ColorRGB>("rgb"), tessel::ColorRGB(1, 0, 0));
}

TEST_F(MathBindingsTest, VectorFunctions)
{
    // The inputs give whole numbers, for example sqrt(4 + 9 + 36) = 7, so no tolerance is needed.
    EXPECT_EQ(Number("Vector3DotProduct(Vector3(1, 2, 3), Vector3(4, 5, 6))"), 32.0f);
    EXPECT_EQ(Number("Vector3Length(Vector3(2, 3, 6))"), 7.0f);
    EXPECT_EQ(Number("DistBetweenVecs(Vector3(1, 1, 1), Vector3(3, 4, 7))"), 7.0f);
}

}  // namespace
