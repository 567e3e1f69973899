#pragma once
// Pixel probes for read-back tests: each channel of an ARGB pixel within a small tolerance (never whole pictures).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace testsupport {

inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance) {
            std::ostringstream text;
            text << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
            return ::testing::AssertionFailure() << text.str();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
