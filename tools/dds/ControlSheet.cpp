#include "ControlSheet.h"

namespace texgen {

namespace {

constexpr uint32_t kFace = 0xFF4A5560u;
constexpr uint32_t kLight = 0xFF9AA8B5u;
constexpr uint32_t kDark = 0xFF1C2228u;
constexpr uint32_t kAccent = 0xFFE0A030u;  // the amber of highlights and marks
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Button(Canvas& c, const Box& b, uint32_t top, uint32_t bottom, bool sunken)
{
    c.VerticalGradient(b, top, bottom);
    c.Frame(b, sunken ? kDark : kLight, 1);
    c.Frame({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, sunken ? kLight : kDark, 1);
}

void Arrow(Canvas& c, const Box& b, int direction)  // 0 up, 1 down, 2 left, 3 right
{
    c.Bevel(b, kFace, kLight, kDark, false);
    float cx = b.x + b.w / 2.0f, cy = b.y + b.h / 2.0f, s = b.w / 4.0f;
    std::vector<std::pair<float, float>> tri;
    switch (direction) {
    case 0: tri = {{cx, cy - s}, {cx + s, cy + s / 2}, {cx - s, cy + s / 2}}; break;
    case 1: tri = {{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s}}; break;
    case 2: tri = {{cx - s, cy}, {cx + s / 2, cy - s}, {cx + s / 2, cy + s}}; break;
    default: tri = {{cx - s / 2, cy - s}, {cx + s, cy}, {cx - s / 2, cy + s}}; break;
    }
    c.Polygon(tri, 0, 0, kAccent);
}

void CheckBox(Canvas& c, const Box& b, bool on)
{
    Box inner{b.x + 6, b.y + 6, b.w - 12, b.h - 12};
    c.Bevel(inner, 0xFF20262Cu, kLight, kDark, true);
    if (on)
        c.Polygon({{9, 16}, {13, 20}, {23, 9}, {25, 11}, {13, 24}, {7, 18}}, b.x, b.y, kAccent);
}

void Radio(Canvas& c, const Box& b, bool on)
{
    float cx = b.x + b.w / 2.0f, cy = b.y + b.h / 2.0f;
    c.Disc(cx, cy, 10.0f, kLight);
    c.Disc(cx, cy, 8.5f, 0xFF20262Cu);
    if (on)
        c.Disc(cx, cy, 5.0f, kAccent);
}

}  // namespace

Canvas DrawControlSheet()
{
    Canvas c(256, 256, 0x00000000u);
    c.Fill({0, 0, 64, 64}, kWhite);
    c.Fill({0, 64, 64, 64}, 0xC0000000u);

    Button(c, {64, 0, 128, 32}, 0xFF5E6B78u, 0xFF3A434Cu, false);
    Button(c, {64, 32, 128, 32}, 0xFF7A8895u, 0xFF4E5964u, false);
    Button(c, {64, 64, 128, 32}, 0xFF2E353Cu, 0xFF4A5560u, true);
    Button(c, {64, 96, 128, 32}, 0xFF44484Cu, 0xFF383B3Eu, false);

    CheckBox(c, {192, 0, 32, 32}, false);
    CheckBox(c, {224, 0, 32, 32}, true);
    Radio(c, {192, 32, 32, 32}, false);
    Radio(c, {224, 32, 32, 32}, true);
    Arrow(c, {192, 64, 32, 32}, 0);
    Arrow(c, {224, 64, 32, 32}, 1);
    Arrow(c, {192, 96, 32, 32}, 2);
    Arrow(c, {224, 96, 32, 32}, 3);

    c.Bevel({0, 128, 256, 32}, 0xFF15191Du, kLight, kDark, true);
    c.Bevel({0, 160, 128, 64}, 0xE015191Du, kLight, kDark, true);
    c.Fill({128, 160, 128, 16}, 0xA0E0A030u);
    c.Bevel({128, 176, 128, 16}, 0xFF20262Cu, kLight, kDark, true);
    c.Bevel({128, 192, 16, 32}, kAccent, 0xFFF5D090u, 0xFF7A5410u, false);
    c.Bevel({144, 192, 16, 32}, 0xFF20262Cu, kLight, kDark, true);
    c.Bevel({160, 192, 16, 32}, kFace, kLight, kDark, false);

    c.VerticalGradient({0, 224, 256, 32}, 0xFF6A4A20u, 0xFF2A1C0Cu);
    c.Frame({0, 224, 256, 32}, kAccent, 1);
    return c;
}

}  // namespace texgen
