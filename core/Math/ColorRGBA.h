#pragma once

// An RGBA colour of four floats in 0..1; alpha 1 is opaque. All zeroes (transparent black) by default.
namespace tessel {

class ColorRGBA {
public:
    float r, g, b, a;

    ColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    bool operator==(const ColorRGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ColorRGBA& o) const { return !(*this == o); }
};

} // namespace tessel
