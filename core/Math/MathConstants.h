#pragma once

// Angles every engine source shares. They derive from the float 3.14159, not from the float nearest pi,
// so code that compares against them sees the same values the game was tuned with.
namespace math {

constexpr float PI = 3.14159f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float HALF_PI = PI / 2.0f;
constexpr float QUARTER_PI = PI / 4.0f;

} // namespace math
