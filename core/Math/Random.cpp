#include "Random.h"

namespace math {

int Random::Next()
{
    // Linear congruential step; the middle bits are the best mixed, so the output is bits 16..30.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

Random& Random::Engine()
{
    static Random engine;
    return engine;
}

} // namespace math
