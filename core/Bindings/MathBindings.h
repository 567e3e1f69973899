#pragma once
// Registers the math value types and the vector functions that scripts use: "Vector3" (x, y, z;
// a + b, a - b, a * n), "Vector4", "Matrix3", "Matrix4", "ColorRGB", "ColorRGBA", and the functions
// "Vector3DotProduct", "Vector3Length", "DistBetweenVecs". luabind must be open on the state.
struct lua_State;

namespace tessel {

void RegisterMathBindings(lua_State* state);

}  // namespace tessel
