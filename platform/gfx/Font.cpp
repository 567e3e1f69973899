/*
 * Fills a table of 256 glyphs and one atlas texture, either from a rasterised system font or with
 * synthetic boxes on the null backend, and then measures and draws byte strings from them.
 * Measuring and drawing read the same advances, so both agree on where text ends. A draw splits
 * the text into lines, places the block vertically, aligns the lines one by one and hands the
 * batch a sprite for glyphs that have a picture.
 */
#include "platform/gfx/Font.h"

#include "platform/gfx/FontRasteriser.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

constexpr uint32_t kAtlasWidth = 512;
// Empty pixels between neighbouring glyphs and along the atlas border, so filtered sampling at a
// glyph's edge does not pick up the next one.
constexpr int32_t kPadding = 1;

// Leaves out the control codes 0 to 31 and 127 to 159; Rasterise gives those the picture of '?'.
bool InGlyphSet(uint32_t c)
{
    return (c >= 32 && c < 127) || c >= 160;
}

// Doubles from 1 until the value fits: 300 gives 512, and 256 stays 256.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

}  // namespace

Font::Font(Device& device, int32_t height) : m_device(device), m_height(height), m_batch(device) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Create(Device& device, int32_t height, int32_t, int32_t weight, uint32_t, bool italic,
                                   uint32_t, uint32_t, uint32_t, uint32_t, const std::string& face,
                                   std::string* error)
{
    if (height < 1) {
        if (error != nullptr)
            *error = "a font needs a height of at least one pixel";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(device, height));
    // The null backend returns before a font file is looked up, so face, weight and italic have no
    // influence there.
    if (device.Kind() == BackendKind::Null) {
        font->UseNullMetrics();
        return font;
    }
    std::string reason;
    if (!font->Rasterise(face, weight >= kBoldWeight, italic, reason)) {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    return font;
}

void Font::UseNullMetrics()
{
    // Rounds up: a height of 13 gives (13 + 1) / 2 = 7.
    int32_t advance = (m_height + 1) / 2;
    // Every visible character is a solid box of its advance and the line height, so what is drawn is as
    // predictable as what is measured.
    Image image;
    image.format = Format::A8R8G8B8;
    ImageLevel level;
    level.width = static_cast<uint32_t>(advance);
    level.height = static_cast<uint32_t>(m_height);
    level.data.assign(static_cast<size_t>(level.width) * level.height * 4, 0xFF);
    image.levels.push_back(std::move(level));
    m_atlas = m_device.CreateTextureFromImage(std::move(image), 1, Pool::Managed);
    for (uint32_t c = 0; c < 256; ++c) {
        m_glyphs[c].advance = advance;
        // The codes skipped here keep an empty source rectangle, so they move the pen without
        // drawing a box.
        if (c > 32 && c != 127 && c != 160)
            m_glyphs[c].source = Rect{0, 0, advance, m_height};
    }
}

bool Font::Rasterise(const std::string& face, bool bold, bool italic, std::string& error)
{
    m_faceFile = FontRasteriser::FindFace(face, bold, italic);
    if (m_faceFile.empty()) {
        error = "no font for \"" + face + "\" and no DejaVu Sans to fall back on";
        return false;
    }
    FontRasteriser rasteriser;
    if (!rasteriser.Open(m_faceFile, static_cast<uint32_t>(m_height), error))
        return false;

    // The pictures are held until packing ends, because only then is the atlas height known and
    // its pixels can be allocated.
    std::array<GlyphBitmap, 256> bitmaps;
    int32_t x = kPadding, y = kPadding, rowHeight = 0;
    GlyphBitmap question;
    bool haveQuestion = rasteriser.Render('?', question);
    for (uint32_t c = 0; c < 256; ++c) {
        Glyph& glyph = m_glyphs[c];
        GlyphBitmap& bitmap = bitmaps[c];
        if (!InGlyphSet(c) || !rasteriser.Render(c, bitmap)) {
            // With no '?' picture either, the entry keeps its zero advance and empty source, so
            // the character takes no room in a line.
            if (!haveQuestion)
                continue;
            bitmap = question;  // characters the font lacks show as '?'
        }
        glyph.advance = bitmap.advance;
        glyph.left = bitmap.left;
        // Turns a height above the baseline into a distance below the line's top: an ascent of 15
        // and a bitmap top of 11 give 4.
        glyph.top = rasteriser.Ascent() - bitmap.top;
        int32_t w = static_cast<int32_t>(bitmap.width), h = static_cast<int32_t>(bitmap.height);
        // Blanks such as the space have their advance by now but no pixels, so they use no atlas
        // room.
        if (w == 0 || h == 0)
            continue;
        // Starts a new row when the glyph and its right padding would pass the edge: at x = 500 a
        // width of 12 needs 513 of 512 pixels. The step down is the tallest glyph of the finished
        // row.
        if (x + w + kPadding > static_cast<int32_t>(kAtlasWidth)) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        glyph.source = Rect{x, y, x + w, y + h};
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }

    Image image;
    image.format = Format::A8R8G8B8;
    ImageLevel level;
    level.width = kAtlasWidth;
    // y is still the top of the last row, so that row's height and the border are added before
    // rounding up.
    level.height = NextPowerOfTwo(static_cast<uint32_t>(y + rowHeight + kPadding));
    level.data.assign(static_cast<size_t>(level.width) * level.height * 4, 0);
    for (size_t i = 0; i < level.data.size(); i += 4)
        level.data[i] = level.data[i + 1] = level.data[i + 2] = 255;  // white; the coverage is the alpha
    for (uint32_t c = 0; c < 256; ++c) {
        const Glyph& glyph = m_glyphs[c];
        const GlyphBitmap& bitmap = bitmaps[c];
        for (int32_t row = 0; row < glyph.source.bottom - glyph.source.top; ++row)
            for (int32_t col = 0; col < glyph.source.right - glyph.source.left; ++col) {
                // Coverage goes into byte 3 of the pixel, which is alpha in A8R8G8B8 memory order.
                size_t at = (static_cast<size_t>(glyph.source.top + row) * level.width + glyph.source.left + col) * 4;
                level.data[at + 3] = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + col];
            }
    }
    image.levels.push_back(std::move(level));
    Result result = Result::Ok;
    m_atlas = m_device.CreateTextureFromImage(std::move(image), 1, Pool::Managed, &result);
    if (!m_atlas) {
        error = std::string("the glyph texture cannot be made: ") + ResultName(result);
        return false;
    }
    return true;
}

std::vector<std::string> Font::Lines(const char* text, int32_t count, uint32_t format) const
{
    // Even with a count given, reading stops at a terminating zero, so the count is an upper
    // limit.
    size_t length = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
    std::vector<std::string> lines;
    // Empty text gives no lines rather than one empty line, so its height is zero.
    if (length == 0)
        return lines;
    lines.emplace_back();
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\r')
            continue;
        // A break at the end opens an empty line that counts towards the height. With SingleLine
        // the break vanishes without a space, so "a\nb" becomes "ab".
        if (c == '\n') {
            if ((format & TextFormat::SingleLine) == 0)
                lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

int32_t Font::Width(const std::string& line) const
{
    int32_t width = 0;
    // Unsigned bytes keep Latin-1 characters above 127 inside the table; a negative char would
    // index in front of it.
    for (unsigned char c : line)
        width += m_glyphs[c].advance;
    return width;
}

void Font::DrawLine(SpriteBatch& batch, const std::string& line, int32_t x, int32_t y, uint32_t argb) const
{
    for (unsigned char c : line) {
        const Glyph& glyph = m_glyphs[c];
        if (m_atlas && glyph.source.right > glyph.source.left) {
            math::Vector3 position(static_cast<float>(x + glyph.left), static_cast<float>(y + glyph.top), 0.0f);
            batch.Draw(m_atlas.get(), &glyph.source, nullptr, &position, argb);
        }
        x += glyph.advance;
    }
}

// Where the first line starts: at the rectangle's top, its bottom less the text's height, or centred between.
int32_t Font::TopOfText(const Rect& rect, int32_t height, uint32_t format)
{
    // Bottom wins when VCenter is set too. Centring 40 pixels of text between 0 and 100 gives 30.
    if (format & TextFormat::Bottom)
        return rect.bottom - height;
    if (format & TextFormat::VCenter)
        return rect.top + (rect.bottom - rect.top - height) / 2;
    return rect.top;
}

int32_t Font::DrawText(SpriteBatch* sprite, const char* text, int32_t count, Rect* rect, uint32_t format,
                       uint32_t argb)
{
    if (text == nullptr || rect == nullptr)
        return 0;
    std::vector<std::string> lines = Lines(text, count, format);
    int32_t height = static_cast<int32_t>(lines.size()) * m_height;
    int32_t y = TopOfText(*rect, height, format);
    // Measuring returns before the atlas and the batch are touched, so it also works for a caller
    // with no batch open.
    if (format & TextFormat::CalcRect) {
        int32_t width = 0;
        for (const std::string& line : lines)
            width = std::max(width, Width(line));
        rect->right = rect->left + width;
        rect->top = y;
        rect->bottom = y + height;
        return height;
    }
    if (!m_atlas || lines.empty())
        return height;

    SpriteBatch& batch = sprite ? *sprite : m_batch;
    // Begin and End bracket only the font's own batch; a caller's batch stays open for its further
    // sprites.
    if (sprite == nullptr)
        m_batch.Begin(SpriteFlag::AlphaBlend);
    for (const std::string& line : lines) {
        int32_t x = rect->left, width = Width(line);
        if (format & TextFormat::Right)
            x = rect->right - width;
        else if (format & TextFormat::Center)
            x = rect->left + (rect->right - rect->left - width) / 2;
        DrawLine(batch, line, x, y, argb);
        y += m_height;
    }
    if (sprite == nullptr)
        m_batch.End();
    return height;
}

}  // namespace gfx
}  // namespace platform
