#pragma once

// A 3 x 3 single-precision matrix, row-major. Scripts build it; it starts as all zeroes.
namespace math {

class Matrix3 {
public:
    float m[3][3];

    Matrix3()
    {
        for (auto& row : m)
            for (float& element : row)
                element = 0.0f;
    }
};

} // namespace math
