#include "ControlSheet.h"

#include <cstring>

namespace texgen {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kLight = 0xFFE8E8E8u;   // frames and rims the tint shows on
constexpr uint32_t kShade = 0xFF707070u;   // the dark edge of a raised face
constexpr uint32_t kWell = 0xFF1A1E22u;    // behind text and marks
constexpr uint32_t kMark = 0xFF303438u;    // arrows on light faces
constexpr uint32_t kAccent = 0xFFE0A030u;  // the amber of highlights

const std::vector<NamedBox> kSprites = {
    {"panel", {0, 0, 64, 64}},           // opaque white, tinted by whoever draws it
    {"darkPanel", {0, 64, 64, 64}},      // black at 75% opacity
    {"button", {64, 0, 128, 32}},
    {"buttonHover", {64, 32, 128, 32}},
    {"buttonPressed", {64, 64, 128, 32}},
    {"buttonDisabled", {64, 96, 128, 32}},
    {"unchecked", {192, 0, 32, 32}},
    {"checked", {224, 0, 32, 32}},
    {"radioUnselect", {192, 32, 32, 32}},
    {"radioSelect", {224, 32, 32, 32}},
    {"arrowUp", {192, 64, 32, 32}},      // scroll-bar and drop-list buttons
    {"arrowDown", {224, 64, 32, 32}},
    {"arrowLeft", {192, 96, 32, 32}},
    {"arrowRight", {224, 96, 32, 32}},
    {"editbox", {0, 128, 256, 32}},
    {"listBox", {0, 160, 128, 64}},      // sunken frame over a dark face
    {"listSelection", {128, 160, 128, 16}},
    {"sliderTrack", {128, 176, 128, 16}},
    {"slider", {128, 192, 16, 32}},      // the slider's knob
    {"scrollTrack", {144, 192, 16, 32}},
    {"thumb", {176, 192, 32, 32}},       // scroll-bar thumb (as wide as the arrows), list-row highlight, slider track
    {"windowFrame", {0, 224, 256, 32}},  // title-bar strip
};

void Button(Canvas& c, const Box& b, uint32_t top, uint32_t bottom, bool sunken)
{
    c.VerticalGradient(b, top, bottom);
    c.Frame(b, sunken ? kShade : kWhite, 1);
    c.Frame({b.x + 1, b.y + 1, b.w - 2, b.h - 2}, sunken ? kWhite : kShade, 1);
}

void Arrow(Canvas& c, const Box& b, int direction)  // 0 up, 1 down, 2 left, 3 right
{
    c.Bevel(b, 0xFFC8C8C8u, kWhite, kShade, false);
    float cx = b.x + b.w / 2.0f, cy = b.y + b.h / 2.0f, s = b.w / 4.0f;
    std::vector<std::pair<float, float>> tri;
    switch (direction) {
    case 0: tri = {{cx, cy - s}, {cx + s, cy + s / 2}, {cx - s, cy + s / 2}}; break;
    case 1: tri = {{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s}}; break;
    case 2: tri = {{cx - s, cy}, {cx + s / 2, cy - s}, {cx + s / 2, cy + s}}; break;
    default: tri = {{cx - s / 2, cy - s}, {cx + s, cy}, {cx - s / 2, cy + s}}; break;
    }
    c.Polygon(tri, 0, 0, kMark);
}

// A light rim three pixels wide round a dark well, the tick white.
void CheckBox(Canvas& c, const Box& b, bool on)
{
    c.Fill({b.x + 4, b.y + 4, b.w - 8, b.h - 8}, kLight);
    c.Fill({b.x + 7, b.y + 7, b.w - 14, b.h - 14}, kWell);
    if (on)
        c.Polygon({{10, 15}, {14, 19}, {22, 10}, {24, 12}, {14, 23}, {8, 17}}, b.x, b.y, kWhite);
}

void Radio(Canvas& c, const Box& b, bool on)
{
    float cx = b.x + b.w / 2.0f, cy = b.y + b.h / 2.0f;
    c.Disc(cx, cy, 11.0f, kLight);
    c.Disc(cx, cy, 8.0f, kWell);
    if (on)
        c.Disc(cx, cy, 5.0f, kWhite);
}

// A light frame three pixels wide round the dark well the text is written on.
void EditBox(Canvas& c, const Box& b)
{
    c.Fill(b, kLight);
    c.Fill({b.x + 3, b.y + 3, b.w - 6, b.h - 6}, kWell);
}

}  // namespace

const std::vector<NamedBox>& ControlSheetSprites()
{
    return kSprites;
}

Box ControlSheetSprite(const char* name)
{
    for (const NamedBox& sprite : kSprites)
        if (std::strcmp(sprite.name, name) == 0)
            return sprite.box;
    return {0, 0, 0, 0};
}

Canvas DrawControlSheet()
{
    Canvas c(256, 256, 0x00000000u);
    c.Fill(ControlSheetSprite("panel"), kWhite);
    c.Fill(ControlSheetSprite("darkPanel"), 0xC0000000u);

    Button(c, ControlSheetSprite("button"), 0xFFD8D8D8u, 0xFFA8A8A8u, false);
    Button(c, ControlSheetSprite("buttonHover"), 0xFFF0F0F0u, 0xFFC0C0C0u, false);
    Button(c, ControlSheetSprite("buttonPressed"), 0xFF989898u, 0xFFC8C8C8u, true);
    Button(c, ControlSheetSprite("buttonDisabled"), 0xFF808080u, 0xFF787878u, false);

    CheckBox(c, ControlSheetSprite("unchecked"), false);
    CheckBox(c, ControlSheetSprite("checked"), true);
    Radio(c, ControlSheetSprite("radioUnselect"), false);
    Radio(c, ControlSheetSprite("radioSelect"), true);
    Arrow(c, ControlSheetSprite("arrowUp"), 0);
    Arrow(c, ControlSheetSprite("arrowDown"), 1);
    Arrow(c, ControlSheetSprite("arrowLeft"), 2);
    Arrow(c, ControlSheetSprite("arrowRight"), 3);

    EditBox(c, ControlSheetSprite("editbox"));
    c.Bevel(ControlSheetSprite("listBox"), 0xE015191Du, kLight, kShade, true);
    c.Fill(ControlSheetSprite("listSelection"), 0xA0E0A030u);
    c.Bevel(ControlSheetSprite("sliderTrack"), 0xFF20262Cu, kLight, kShade, true);
    c.Bevel(ControlSheetSprite("slider"), 0xFFD8D8D8u, kWhite, kShade, false);
    c.Bevel(ControlSheetSprite("scrollTrack"), 0xFF20262Cu, kLight, kShade, true);
    c.Bevel(ControlSheetSprite("thumb"), 0xFFD0D0D0u, kWhite, kShade, false);

    const Box frame = ControlSheetSprite("windowFrame");
    c.VerticalGradient(frame, 0xFF6A4A20u, 0xFF2A1C0Cu);
    c.Frame(frame, kAccent, 1);
    return c;
}

}  // namespace texgen
