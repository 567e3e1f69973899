#pragma once
// Colours of floats in 0..1 as the 32-bit A8R8G8B8 colours the graphics device takes.
#include "core/Math/ColorRGBA.h"

#include <cstdint>

namespace tessel {

// Each channel at or above 1 gives 255, at or below 0 gives 0, anything between channel x 255 + 0.5, truncated.
uint32_t ColorToD3D(const ColorRGBA& colour);
// Each channel x 255, truncated (the clears and the text take their colours so), kept within 0..255.
uint32_t ColorToD3DTruncated(const ColorRGBA& colour);

}  // namespace tessel
