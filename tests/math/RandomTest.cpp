/*
 * Pins the generator to a known sequence, then checks its range, spread and repeatability after
 * seeding.
 */
#include "core/Math/Random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, SeedOneGivesTheClassicFifteenBitSequence)
{
    // state = state * 214013 + 2531011, output bits 16..30, worked by hand from state 1.
    math::Random random(1);
    // First value by hand: 1 * 214013 + 2531011 = 2745024, and 2745024 / 65536 rounds down to 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(random.Next(), value);
}

TEST(Random, StaysInFifteenBitsAndReseedsRepeat)
{
    math::Random random(12345);
    std::set<int> seen;
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int v = random.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, math::Random::MAX);
        highest = std::max(highest, v);
        seen.insert(v);
    }
    EXPECT_GT(highest, 32700);
    EXPECT_GT(seen.size(), 30000u);

    // Rand draws from state that SeedRand resets, so the same seed must replay both values.
    math::SeedRand(7);
    const int first = math::Rand(), second = math::Rand();
    math::SeedRand(7);
    EXPECT_EQ(math::Rand(), first);
    EXPECT_EQ(math::Rand(), second);
}
