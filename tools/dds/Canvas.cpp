/*
 * Stores one 32-bit colour per pixel, row by row, and paints by overwriting: alpha is stored like
 * the other channels, not blended with what lies underneath. The shapes all end in Set, which
 * drops pixels off the canvas, so callers may draw partly outside. Later calls cover earlier ones,
 * and ToImage copies the finished pixels out as bytes.
 */
#include "Canvas.h"

#include <algorithm>

namespace texgen {

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        // Adding 0.5 before truncating rounds to nearest: 0 to 255 at t = 0.5 gives 128. Expects t
        // in 0..1, since a negative sum has no valid unsigned conversion.
        uint32_t c = static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f);
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}

Canvas::Canvas(int width, int height, uint32_t fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill)
{
}

void Canvas::Set(int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = argb;
}

uint32_t Canvas::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::Fill(const Box& box, uint32_t argb)
{
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            Set(x, y, argb);
}

void Canvas::Frame(const Box& box, uint32_t argb, int thickness)
{
    Fill({box.x, box.y, box.w, thickness}, argb);
    Fill({box.x, box.y + box.h - thickness, box.w, thickness}, argb);
    Fill({box.x, box.y, thickness, box.h}, argb);
    Fill({box.x + box.w - thickness, box.y, thickness, box.h}, argb);
}

void Canvas::Bevel(const Box& box, uint32_t face, uint32_t light, uint32_t dark, bool sunken)
{
    Fill(box, face);
    uint32_t topLeft = sunken ? dark : light, bottomRight = sunken ? light : dark;
    // Two one-pixel rings, the second inset by one. Bottom and right edges come last, so they own
    // the top-right and bottom-left corners.
    for (int i = 0; i < 2; ++i) {
        Fill({box.x + i, box.y + i, box.w - 2 * i, 1}, topLeft);
        Fill({box.x + i, box.y + i, 1, box.h - 2 * i}, topLeft);
        Fill({box.x + i, box.y + box.h - 1 - i, box.w - 2 * i, 1}, bottomRight);
        Fill({box.x + box.w - 1 - i, box.y + i, 1, box.h - 2 * i}, bottomRight);
    }
}

void Canvas::VerticalGradient(const Box& box, uint32_t top, uint32_t bottom)
{
    for (int y = 0; y < box.h; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; a one-row box takes the
        // top colour instead of dividing by zero.
        float t = box.h > 1 ? static_cast<float>(y) / static_cast<float>(box.h - 1) : 0.0f;
        Fill({box.x, box.y + y, box.w, 1}, Mix(top, bottom, t));
    }
}

void Canvas::Disc(float cx, float cy, float radius, uint32_t argb)
{
    // The casts truncate toward zero, so one extra pixel on each side keeps the scan from missing
    // the rim.
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius)
                Set(x, y, argb);
        }
}

void Canvas::Polygon(const std::vector<std::pair<float, float>>& points, int dx, int dy, uint32_t argb)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            float px = x + 0.5f - dx, py = y + 0.5f - dy;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                auto [xi, yi] = points[i];
                auto [xj, yj] = points[j];
                // Each edge crossed to the right of the pixel centre flips inside. The first test
                // also skips horizontal edges, so yj - yi is not zero in the division.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
            if (inside)
                Set(x, y, argb);
        }
}

void Canvas::Outline(uint32_t argb, uint32_t outline)
{
    // Neighbours are read from a copy; otherwise each pixel just recoloured would make the next
    // one look like an edge, and the outline would swallow the shape.
    std::vector<uint32_t> source = m_pixels;
    auto at = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= m_width || y >= m_height) ? 0u : source[static_cast<size_t>(y) * m_width + x];
    };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (at(x, y) == argb &&
                (at(x - 1, y) != argb || at(x + 1, y) != argb || at(x, y - 1) != argb || at(x, y + 1) != argb))
                Set(x, y, outline);
}

platform::gfx::Image Canvas::ToImage() const
{
    platform::gfx::Image image;
    image.format = platform::gfx::Format::A8R8G8B8;
    platform::gfx::ImageLevel level;
    level.width = static_cast<uint32_t>(m_width);
    level.height = static_cast<uint32_t>(m_height);
    level.data.resize(m_pixels.size() * 4);
    // Lowest byte first, so 0xFFE0A030 is stored as 30 A0 E0 FF: blue, green, red, alpha.
    for (size_t i = 0; i < m_pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            level.data[i * 4 + c] = static_cast<uint8_t>(m_pixels[i] >> (8 * c));
    image.levels.push_back(std::move(level));
    return image;
}

}  // namespace texgen
