/*
 * Builds the list of math types and vector functions that scripts can use and registers it in a
 * single luabind call. Two helpers each return a scope, which is only a description of classes,
 * and RegisterMathBindings joins them with the three function wrappers. Nothing reaches the Lua
 * state until that join is applied.
 */
#include "MathBindings.h"

#include "core/Math/ColorRGB.h"
#include "core/Math/ColorRGBA.h"
#include "core/Math/Matrix3.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"
#include "core/Math/Vector4.h"

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace tessel {

namespace {

// Free functions with plain signatures, so luabind binds them without inline-function pitfalls.
float DotProduct(const math::Vector3& a, const math::Vector3& b) { return math::Vector3DotProduct(a, b); }
float Length(const math::Vector3& v) { return math::Vector3Length(v); }
float Distance(const math::Vector3& a, const math::Vector3& b) { return math::DistBetweenVecs(a, b); }

luabind::scope VectorClasses()
{
    using namespace luabind;
    // Only vector * number: a script writing number * vector gets an error, as scripts always have.
    return class_<math::Vector3>("Vector3")
               .def(constructor<float, float, float>())
               .def_readwrite("x", &math::Vector3::x)
               .def_readwrite("y", &math::Vector3::y)
               .def_readwrite("z", &math::Vector3::z)
               .def(self + other<const math::Vector3&>())
               .def(self - other<const math::Vector3&>())
               .def(self * float()),
           class_<math::Vector4>("Vector4").def(constructor<float, float, float, float>());
}

// These four types have only constructors here, so a script can make one and pass it to a bound
// function, but cannot read or change its components. Matrices take no arguments; ColorRGB needs
// three numbers and ColorRGBA four.
luabind::scope MatrixAndColourClasses()
{
    using namespace luabind;
    return class_<math::Matrix3>("Matrix3").def(constructor<>()),
           class_<math::Matrix4>("Matrix4").def(constructor<>()),
           class_<ColorRGB>("ColorRGB").def(constructor<float, float, float>()),
           class_<ColorRGBA>("ColorRGBA").def(constructor<float, float, float, float>());
}

}  // namespace

void RegisterMathBindings(lua_State* state)
{
    // Without a name argument, module places everything in Lua's global table. The commas are
    // luabind's own operator, chaining the parts into one scope.
    luabind::module(state)[VectorClasses(), MatrixAndColourClasses(),
                           luabind::def("Vector3DotProduct", &DotProduct),
                           luabind::def("Vector3Length", &Length),
                           luabind::def("DistBetweenVecs", &Distance)];
}

}  // namespace tessel
