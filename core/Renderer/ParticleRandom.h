#pragma once
// The random draws effects are made of, all from the engine generator (values 0..32767), and the packing of a
// colour into a vertex colour. Beams, emitters and the game world share them.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"

#include <cstdint>

namespace tessel {

// lo + rand() mod (hi - lo + 1); lo when hi < lo.
int RandInt(int lo, int hi);
// lo + rand() * (hi - lo) / 32767: lo to hi, both ends reachable.
float RandFloat(float lo, float hi);
bool RandBool();
// RandFloat per component, x first.
math::Vector3 RandomVector(const math::Vector3& min, const math::Vector3& max);
// A8R8G8B8: each channel 255 at 1 or more, 0 at 0 or less, else the integer part of c * 255 + 0.5.
uint32_t ColorToD3D(float r, float g, float b, float a);
inline uint32_t ColorToD3D(const ColorRGBA& colour) { return ColorToD3D(colour.r, colour.g, colour.b, colour.a); }

}  // namespace tessel
