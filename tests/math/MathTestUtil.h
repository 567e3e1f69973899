/*
 * Gives the math tests tolerance comparisons and readable failure text. Near returns a gtest
 * AssertionResult for vectors or matrices, and its failure message prints both operands through
 * the stream operators defined above it. The tolerance is absolute and applies to each component
 * separately.
 */
#pragma once

#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"

#include <gtest/gtest.h>

#include <ostream>

namespace math {
// Both operators live in math so that argument-dependent lookup finds them when gtest prints a
// failed comparison.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Matrix4& m)
{
    os << "[";
    for (int r = 0; r < 4; ++r)
        os << (r ? "; " : "") << m.m[r][0] << " " << m.m[r][1] << " " << m.m[r][2] << " " << m.m[r][3];
    return os << "]";
}
} // namespace math

namespace mathtest {

constexpr float kTolerance = 1e-5f;

inline ::testing::AssertionResult Near(const math::Vector3& actual, const math::Vector3& expected,
                                       float tolerance = kTolerance)
{
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(const math::Matrix4& actual, const math::Matrix4& expected,
                                       float tolerance = kTolerance)
{
    // Stops at the first bad element in row order. The negated <= makes a NaN element fail, where
    // a plain > would let it through.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::abs(actual.m[r][c] - expected.m[r][c]) <= tolerance))
                return ::testing::AssertionFailure() << "element [" << r << "][" << c << "] of " << actual
                                                     << " is not within " << tolerance << " of " << expected;
    return ::testing::AssertionSuccess();
}

} // namespace mathtest
