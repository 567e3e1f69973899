#pragma once
// Glyph pictures from a system font: fontconfig finds the file of a face, FreeType draws the glyphs. The size
// is the cell height, ascent plus descent, as the engine's fonts are specified by it.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace gfx {

struct GlyphBitmap {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t left = 0;     // from the pen position to the picture's left edge
    int32_t top = 0;      // from the baseline up to the picture's top edge
    int32_t advance = 0;  // whole pixels to the next pen position
    std::vector<uint8_t> coverage;  // width * height bytes, top row first
};

class FontRasteriser {
public:
    // The font file for a face. A face fontconfig does not have (it would offer a stand-in of another family)
    // gives DejaVu Sans. Empty when not even that exists; `family` gets the family of the file.
    static std::string FindFace(const std::string& face, bool bold, bool italic, std::string* family = nullptr);

    FontRasteriser() = default;
    ~FontRasteriser();
    FontRasteriser(const FontRasteriser&) = delete;
    FontRasteriser& operator=(const FontRasteriser&) = delete;

    bool Open(const std::string& file, uint32_t cellHeight, std::string& error);
    int32_t Ascent() const { return m_ascent; }
    // False for a character the font has no glyph for.
    bool Render(uint32_t character, GlyphBitmap& out) const;

private:
    void* m_library = nullptr;  // FT_Library
    void* m_face = nullptr;     // FT_Face
    int32_t m_ascent = 0;
};

}  // namespace gfx
}  // namespace platform
