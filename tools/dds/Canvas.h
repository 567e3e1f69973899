#pragma once
// A small A8R8G8B8 drawing surface for authoring textures: filled and framed rectangles, bevels, gradients,
// discs and polygons, with colours as 0xAARRGGBB.
#include "platform/gfx/Image.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace texgen {

struct Box {
    int x, y, w, h;
};

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Set(int x, int y, uint32_t argb);
    uint32_t Get(int x, int y) const;

    void Fill(const Box& box, uint32_t argb);
    // A frame `thickness` pixels wide inside the box.
    void Frame(const Box& box, uint32_t argb, int thickness = 1);
    // Light top and left edges, dark bottom and right ones (swapped when sunken), over a filled face.
    void Bevel(const Box& box, uint32_t face, uint32_t light, uint32_t dark, bool sunken);
    // Top colour to bottom colour.
    void VerticalGradient(const Box& box, uint32_t top, uint32_t bottom);
    void Disc(float cx, float cy, float radius, uint32_t argb);
    // Every pixel whose centre lies inside the polygon (even-odd rule), shifted by (dx, dy).
    void Polygon(const std::vector<std::pair<float, float>>& points, int dx, int dy, uint32_t argb);
    // Pixels of `argb` that touch a pixel of another colour become `outline`.
    void Outline(uint32_t argb, uint32_t outline);

    platform::gfx::Image ToImage() const;

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

uint32_t Mix(uint32_t a, uint32_t b, float t);

}  // namespace texgen
