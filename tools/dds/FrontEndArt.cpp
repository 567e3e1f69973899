#include "FrontEndArt.h"

#include "BlockLetters.h"

#include <cmath>
#include <cstdint>

namespace texgen {

namespace {

// A repeatable pseudo-random number 0..1 for the pixel, so every build draws the same picture.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

void CentredText(Canvas& c, const std::string& text, int y, int cell, uint32_t argb, uint32_t shadow)
{
    const int x = (c.Width() - BlockTextWidth(text, cell)) / 2;
    DrawBlockText(c, text, x + cell / 2 + 1, y + cell / 2 + 1, cell, shadow);
    DrawBlockText(c, text, x, y, cell, argb);
}

// Darkens the corners, by up to `amount` of black.
void Vignette(Canvas& c, float amount)
{
    const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float t = std::fmin(1.0f, (dx * dx + dy * dy) * 0.5f) * amount;
            c.Set(x, y, Mix(c.Get(x, y), 0xFF000000u, t));
        }
}

// A silhouette of rooftops from x0 to x1 standing on `ground`, with lit windows here and there.
void Skyline(Canvas& c, int x0, int x1, int ground, int tallest, uint32_t wall, uint32_t window, uint32_t seed)
{
    int x = x0;
    int n = 0;
    while (x < x1) {
        const int w = 24 + static_cast<int>(Hash(n, 1, seed) * 40.0f);
        const int h = tallest / 3 + static_cast<int>(Hash(n, 2, seed) * tallest * 2 / 3);
        c.Fill({x, ground - h, w, h}, wall);
        // Broken tops: a jagged stump on some roofs.
        if (Hash(n, 3, seed) > 0.5f)
            c.Polygon({{0.0f, 0.0f}, {w * 0.3f, -h * 0.15f}, {w * 0.5f, 0.0f}}, x, ground - h, wall);
        for (int wy = ground - h + 8; wy < ground - 8; wy += 12)
            for (int wx = x + 5; wx < x + w - 6; wx += 9)
                if (Hash(wx, wy, seed) > 0.82f)
                    c.Fill({wx, wy, 3, 4}, window);
        x += w + static_cast<int>(Hash(n, 4, seed) * 6.0f);
        ++n;
    }
}

}  // namespace

Canvas DrawHarborlineSplash()
{
    Canvas c(400, 300);
    c.VerticalGradient({0, 0, 400, 190}, 0xFF050B24u, 0xFF1C4A6Au);
    c.VerticalGradient({0, 190, 400, 110}, 0xFF0E2C44u, 0xFF02060Cu);
    c.Disc(300.0f, 70.0f, 30.0f, 0xFFF2EBD0u);
    c.Disc(312.0f, 62.0f, 26.0f, Mix(0xFF050B24u, 0xFF1C4A6Au, 0.33f));  // the sky cuts a crescent
    // The moon's path on the water: broken bright streaks.
    for (int y = 194; y < 300; y += 5)
        for (int x = 250; x < 350; ++x)
            if (Hash(x / 6, y, 11) > 0.45f)
                c.Set(x, y, Mix(c.Get(x, y), 0xFFF2EBD0u, 0.6f - (y - 194) / 300.0f));
    // The lighthouse on its rock, and its beam.
    c.Polygon({{60, 190}, {150, 190}, {130, 172}, {80, 168}}, 0, 0, 0xFF03070Eu);
    c.Polygon({{96, 172}, {114, 172}, {110, 96}, {100, 96}}, 0, 0, 0xFFD8D8D0u);
    for (int band = 0; band < 3; ++band)
        c.Polygon({{96.0f + band * 1.3f, 160.0f - band * 24}, {114.0f - band * 1.3f, 160.0f - band * 24},
                   {113.0f - band * 1.3f, 150.0f - band * 24}, {97.0f + band * 1.3f, 150.0f - band * 24}},
                  0, 0, 0xFFB02828u);
    c.Fill({98, 86, 14, 10}, 0xFFFFE9A0u);
    c.Polygon({{112, 88}, {400, 40}, {400, 100}, {112, 94}}, 0, 0, 0x60FFE9A0u);
    Vignette(c, 0.6f);
    CentredText(c, "HARBORLINE", 236, 4, 0xFFE8F0F8u, 0xFF000000u);
    return c;
}

Canvas DrawLoftgroveSplash()
{
    Canvas c(640, 480);
    c.VerticalGradient({0, 0, 640, 300}, 0xFFF5C26Bu, 0xFFFCE9C8u);
    c.Disc(320.0f, 250.0f, 70.0f, 0xFFFFF4DCu);
    // Three ridges, the nearest darkest, each a row of pines.
    const uint32_t ridges[] = {0xFF6F8F5Au, 0xFF3F6A3Cu, 0xFF1F3B24u};
    for (int r = 0; r < 3; ++r) {
        const float base = 250.0f + r * 60.0f;
        std::vector<std::pair<float, float>> hill = {{0.0f, 480.0f}};
        for (int x = 0; x <= 640; x += 16)
            hill.push_back({static_cast<float>(x), base - 30.0f * std::sin(x * 0.01f + r * 1.7f)});
        hill.push_back({640.0f, 480.0f});
        c.Polygon(hill, 0, 0, ridges[r]);
        for (int x = 8 + r * 11; x < 640; x += 28 - r * 4) {
            const float top = base - 30.0f * std::sin(x * 0.01f + r * 1.7f);
            const float h = 30.0f + r * 14.0f + Hash(x, r, 5) * 20.0f;
            c.Polygon({{x - h * 0.25f, top + 4}, {x + h * 0.25f, top + 4}, {static_cast<float>(x), top - h}}, 0, 0,
                      ridges[r]);
        }
    }
    CentredText(c, "LOFTGROVE", 390, 6, 0xFFFCE9C8u, 0xFF0C1A0Eu);
    CentredText(c, "PRESENTS", 448, 2, 0xFFD8C8A0u, 0xFF0C1A0Eu);
    return c;
}

Canvas DrawZwSplash()
{
    Canvas c(400, 300, 0xFF0A0A0Cu);
    // Diagonal warning stripes behind the mark.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (((x + y) / 18) % 2 == 0 && y > 60 && y < 200)
                c.Set(x, y, 0xFF3A0A0Au);
    const int cell = 16;
    const int width = BlockTextWidth("ZW", cell);
    const int x = (400 - width) / 2, y = 74;
    DrawBlockText(c, "ZW", x + 6, y + 6, cell, 0xFF000000u);
    Canvas mark(400, 300);
    DrawBlockText(mark, "ZW", x, y, cell, 0xFFFFFFFFu);
    // Brushed metal: light at the top of the mark, dark at its foot, grain across.
    for (int py = y; py < y + 7 * cell; ++py)
        for (int px = x; px < x + width; ++px)
            if (mark.Get(px, py) != 0) {
                const float t = static_cast<float>(py - y) / (7 * cell);
                c.Set(px, py, Mix(Mix(0xFFE8ECF0u, 0xFF5A6068u, t), 0xFF9098A0u, Hash(px, py / 2, 7) * 0.25f));
            }
    mark.Outline(0xFFFFFFFFu, 0xFFD02020u);
    for (int py = 0; py < 300; ++py)
        for (int px = 0; px < 400; ++px)
            if (mark.Get(px, py) == 0xFFD02020u)
                c.Set(px, py, 0xFFD02020u);
    CentredText(c, "INTERACTIVE", 240, 3, 0xFFC8CCD0u, 0xFF000000u);
    return c;
}

Canvas DrawTidewaterSplash()
{
    Canvas c(400, 300);
    c.VerticalGradient({0, 0, 400, 300}, 0xFF7FC6E0u, 0xFF06304Cu);
    c.Disc(90.0f, 70.0f, 34.0f, 0xFFFFF6D8u);
    // Swells: each row belongs to the wave whose crest passes above it, lighter near the crest.
    for (int wave = 0; wave < 7; ++wave) {
        const float base = 120.0f + wave * 26.0f;
        const uint32_t body = Mix(0xFF2A86B0u, 0xFF062A44u, wave / 7.0f);
        for (int x = 0; x < 400; ++x) {
            const float crest = base - 9.0f * std::sin(x * 0.035f + wave * 1.3f) - 4.0f * std::sin(x * 0.11f + wave);
            for (int y = static_cast<int>(crest); y < 300; ++y) {
                const float t = std::fmin(1.0f, (y - crest) / 18.0f);
                c.Set(x, y, Mix(0xFFE8F6FAu, body, t));
            }
        }
    }
    CentredText(c, "TIDEWATER", 24, 4, 0xFF06304Cu, 0x40FFFFFFu);
    return c;
}

Canvas DrawMenuBackground()
{
    Canvas c(800, 768);
    constexpr int horizon = 380;
    c.VerticalGradient({0, 0, 800, horizon}, 0xFF160A2Au, 0xFFB8542Au);
    // A red sun low over the ruins.
    c.Disc(560.0f, 350.0f, 60.0f, 0xFFE8783Au);
    c.Disc(560.0f, 350.0f, 48.0f, 0xFFF2A050u);
    Skyline(c, -10, 820, horizon, 170, 0xFF1A1020u, 0xFFE0A040u, 3);
    // The gravel plain, darker towards the viewer, with stones.
    for (int y = horizon; y < 768; ++y) {
        const float t = static_cast<float>(y - horizon) / (768 - horizon);
        const uint32_t ground = Mix(0xFF5A4636u, 0xFF1E1814u, t);
        for (int x = 0; x < 800; ++x) {
            const float grain = Hash(x, y, 17);
            c.Set(x, y, Mix(ground, grain > 0.5f ? 0xFF8A7A66u : 0xFF0E0A08u, std::fabs(grain - 0.5f) * 0.5f));
        }
    }
    // The robot's line on the left: boxy walkers with a cyan eye; the zombies' on the right: hunched, green.
    for (int i = 0; i < 4; ++i) {
        const float x = 70.0f + i * 55.0f, foot = 470.0f + i * 22.0f, s = 1.0f + i * 0.25f;
        c.Polygon({{x, foot}, {x + 8 * s, foot}, {x + 10 * s, foot - 30 * s}, {x + 24 * s, foot - 30 * s},
                   {x + 26 * s, foot}, {x + 34 * s, foot}, {x + 32 * s, foot - 44 * s}, {x + 36 * s, foot - 70 * s},
                   {x - 2 * s, foot - 70 * s}, {x + 2 * s, foot - 44 * s}},
                  0, 0, 0xFF0E1418u);
        c.Fill({static_cast<int>(x + 6 * s), static_cast<int>(foot - 84 * s), static_cast<int>(22 * s),
                static_cast<int>(14 * s)},
               0xFF0E1418u);
        c.Disc(x + 20 * s, foot - 77 * s, 3.0f * s, 0xFF40E8FFu);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = 690.0f - i * 50.0f, foot = 470.0f + i * 20.0f, s = 1.0f + i * 0.22f;
        c.Polygon({{x, foot}, {x + 7 * s, foot}, {x + 12 * s, foot - 28 * s}, {x + 18 * s, foot}, {x + 26 * s, foot},
                   {x + 22 * s, foot - 40 * s}, {x + 30 * s, foot - 58 * s}, {x + 6 * s, foot - 66 * s},
                   {x - 14 * s, foot - 50 * s}, {x - 10 * s, foot - 44 * s}, {x + 2 * s, foot - 50 * s},
                   {x + 4 * s, foot - 38 * s}},
                  0, 0, 0xFF101A0Cu);
        c.Disc(x + 10 * s, foot - 66 * s, 8.0f * s, 0xFF101A0Cu);
        c.Disc(x + 6 * s, foot - 67 * s, 1.6f * s, 0xFF9CFF40u);
    }
    Vignette(c, 0.5f);
    DrawBlockText(c, "GRAVELMARCH", 46, 46, 7, 0xFF000000u);
    DrawBlockText(c, "GRAVELMARCH", 40, 40, 7, 0xFFF0B040u);
    DrawBlockText(c, "ROBOTS AGAINST ZOMBIES", 42, 104, 2, 0xFFE8D8C0u);
    return c;
}

Canvas DrawFrontEndSheet()
{
    Canvas c(512, 512);
    // The button, 224 x 44: a dark plate with a light rim above and a shadow below, cut corners, a bright line
    // along its top for the tint to catch.
    const Box plate{0, 0, 224, 44};
    c.VerticalGradient(plate, 0xF0505458u, 0xF01C1E22u);
    c.Frame(plate, 0xFF8A9096u, 1);
    c.Fill({1, 1, 222, 1}, 0xFFE8ECF0u);
    c.Fill({1, 42, 222, 1}, 0xFF0A0B0Cu);
    for (int i = 0; i < 5; ++i)
        for (const Box& corner : {Box{0, i, 5 - i, 1}, Box{219 + i, i, 5 - i, 1}, Box{0, 43 - i, 5 - i, 1},
                                  Box{219 + i, 43 - i, 5 - i, 1}})
            c.Fill(corner, 0x00000000u);
    // The panel text is written on, 460 x 320: translucent black in a thin light frame.
    const Box panel{0, 48, 460, 320};
    c.Fill(panel, 0xB0000000u);
    c.Frame(panel, 0xC0E8ECF0u, 1);
    return c;
}

}  // namespace texgen
