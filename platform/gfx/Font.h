#pragma once
// Text in one face and size: measurement and drawing through a sprite batch. The height is the cell height
// (one line of text is that many pixels); bytes are Latin-1 characters.
//
// On OpenGL the glyphs of ASCII and Latin-1 come from the system font (fontconfig and FreeType; a face the
// system lacks falls back to DejaVu Sans) into one texture at creation. On the null backend no font file is
// read: every character advances ceil(height / 2) pixels and is drawn as a box of that width and the line
// height, so measurements and draw logs are the same on every machine.
#include "platform/gfx/Device.h"
#include "platform/gfx/SpriteBatch.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
namespace gfx {

namespace TextFormat {
constexpr uint32_t Top = 0x0, Left = 0x0;
constexpr uint32_t Center = 0x1;
constexpr uint32_t Right = 0x2;
constexpr uint32_t VCenter = 0x4;
constexpr uint32_t Bottom = 0x8;
constexpr uint32_t SingleLine = 0x20;  // line breaks are not obeyed
constexpr uint32_t NoClip = 0x100;     // (text is never clipped here)
constexpr uint32_t CalcRect = 0x400;   // measure only: right and bottom of the rectangle become the text's
}  // namespace TextFormat

class Font {
public:
    static constexpr int32_t kBoldWeight = 700;

    // height: the cell height in pixels (at least 1); weight 700 or more is bold. The remaining arguments are
    // accepted for the callers that pass them and do not change the result.
    static std::unique_ptr<Font> Create(Device& device, int32_t height, int32_t width, int32_t weight,
                                        uint32_t mipLevels, bool italic, uint32_t charset, uint32_t outputPrecision,
                                        uint32_t quality, uint32_t pitchAndFamily, const std::string& face,
                                        std::string* error = nullptr);
    ~Font();

    // Returns the height of the text. With CalcRect nothing is drawn and rect becomes the box the text would
    // take in it (width of the widest line, lines x the line height): its left stays, and its top and bottom
    // are placed as the vertical flags say, so Bottom keeps the bottom edge and the box grows upward from it.
    // Otherwise the text is drawn in rect, aligned as the format says. count < 0: up to the terminating zero.
    // sprite: a batch inside Begin to draw into, or null for the font's own.
    int32_t DrawText(SpriteBatch* sprite, const char* text, int32_t count, Rect* rect, uint32_t format,
                     uint32_t argb);

    int32_t LineHeight() const { return m_height; }
    int32_t Advance(unsigned char character) const { return m_glyphs[character].advance; }
    // The file the glyphs come from (empty on the null backend).
    const std::string& FaceFile() const { return m_faceFile; }

    void OnLostDevice() {}
    void OnResetDevice() {}

private:
    struct Glyph {
        Rect source;      // in the atlas; empty for blanks
        int32_t left = 0;
        int32_t top = 0;  // from the line's top to the picture's top
        int32_t advance = 0;
    };

    Font(Device& device, int32_t height);
    void UseNullMetrics();
    bool Rasterise(const std::string& face, bool bold, bool italic, std::string& error);
    static int32_t TopOfText(const Rect& rect, int32_t height, uint32_t format);
    std::vector<std::string> Lines(const char* text, int32_t count, uint32_t format) const;
    int32_t Width(const std::string& line) const;
    void DrawLine(SpriteBatch& batch, const std::string& line, int32_t x, int32_t y, uint32_t argb) const;

    Device& m_device;
    int32_t m_height;
    std::array<Glyph, 256> m_glyphs{};
    std::unique_ptr<Texture> m_atlas;
    std::string m_faceFile;
    SpriteBatch m_batch;
};

}  // namespace gfx
}  // namespace platform
