#pragma once

// Four single-precision components; a homogeneous point or a plain quadruple handed to shaders and scripts.
namespace math {

class Vector4 {
public:
    float x, y, z, w;

    Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    bool operator==(const Vector4& b) const { return x == b.x && y == b.y && z == b.z && w == b.w; }
    bool operator!=(const Vector4& b) const { return !(*this == b); }
};

} // namespace math
