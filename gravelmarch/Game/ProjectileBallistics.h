#pragma once
// Aiming a lobbed shot: the elevation at which a shot leaving `from` at `speed` under the vertical acceleration
// `gravity` (negative: down) passes through `to`, and the launch velocity that follows from it.
//
// Of the two elevations that reach a point the steeper arc is taken. A point beyond reach gives 0.7853975
// (just under a quarter turn, near the farthest throw); a speed of 0 or less gives a quarter turn 0.7853981. A
// point straight above or below the start is thrown straight up (straight down when it is below).
#include "core/Math/Vector3.h"

float GetBallisticAngle(const math::Vector3& from, const math::Vector3& to, float speed, float gravity);

// The velocity of `speed` that leaves along the horizontal direction to `to` raised by GetBallisticAngle.
math::Vector3 GetBallisticVelocity(const math::Vector3& from, const math::Vector3& to, float speed, float gravity);
