#pragma once

// An RGB colour of three floats in 0..1 (0 none, 1 full); black by default. The renderer clears with it.
namespace tessel {

class ColorRGB {
public:
    float r, g, b;

    ColorRGB() : r(0.0f), g(0.0f), b(0.0f) {}
    ColorRGB(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    bool operator==(const ColorRGB& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const ColorRGB& o) const { return !(*this == o); }
};

} // namespace tessel
