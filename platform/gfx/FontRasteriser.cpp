/*
 * Resolves a face name to a font file through fontconfig, then has FreeType load that file at a
 * cell height and render single characters into 8-bit coverage bitmaps. Open must succeed before
 * Render or the ascent are of use. The FreeType handles live in the object and are released by its
 * destructor.
 */
#include "platform/gfx/FontRasteriser.h"

#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace platform {
namespace gfx {

namespace {

constexpr const char* kFallbackFace = "DejaVu Sans";

// The best file fontconfig has for the face, and its family.
bool Match(const std::string& face, bool bold, bool italic, std::string& file, std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions, the configuration's and the defaults, to have been
    // applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                 FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch;
    // Both strings belong to the match pattern, so they are copied before it is destroyed.
    if (found) {
        file = reinterpret_cast<const char*>(path);
        family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::string FontRasteriser::FindFace(const std::string& face, bool bold, bool italic, std::string* family)
{
    std::string file, matched;
    if (!(Match(face, bold, italic, file, matched) && EqualIgnoringCase(matched, face))) {
        file.clear();
        if (!(Match(kFallbackFace, bold, italic, file, matched) && EqualIgnoringCase(matched, kFallbackFace)))
            file.clear();
    }
    if (family != nullptr)
        *family = file.empty() ? std::string() : matched;
    return file;
}

FontRasteriser::~FontRasteriser()
{
    // The face goes first, because closing the library also frees its faces and would leave this
    // handle dangling.
    if (m_face != nullptr)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool FontRasteriser::Open(const std::string& file, uint32_t cellHeight, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    // Stored at once, so the destructor releases the library even if a later step fails; the face
    // is kept the same way.
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        error = "FreeType cannot read the font file " + file;
        return false;
    }
    m_face = face;
    // A cell request sizes the font so that ascender plus descender is the height asked for.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // FreeType sizes are in 1/64 pixel, so 20 pixels become 1280. A height of 0 is raised to 1.
    request.height = static_cast<FT_Long>(std::max<uint32_t>(1, cellHeight)) << 6;
    if (FT_Request_Size(face, &request) != 0) {
        error = "the font file " + file + " has no size of " + std::to_string(cellHeight) + " pixels";
        return false;
    }
    // Adding 32 rounds to the nearest whole pixel: 1000 / 64 is 15.6 and gives 16.
    m_ascent = static_cast<int32_t>((face->size->metrics.ascender + 32) >> 6);
    return true;
}

bool FontRasteriser::Render(uint32_t character, GlyphBitmap& out) const
{
    FT_Face face = static_cast<FT_Face>(m_face);
    // Glyph index 0 is the font's "missing" picture; refusing it lets the caller choose its own
    // replacement.
    if (face == nullptr || FT_Get_Char_Index(face, character) == 0 ||
        FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    out.width = bitmap.width;
    out.height = bitmap.rows;
    out.left = glyph->bitmap_left;
    out.top = glyph->bitmap_top;
    out.advance = static_cast<int32_t>((glyph->advance.x + 32) >> 6);
    // The picture is copied out because the next load reuses the face's glyph slot. Blanks give an
    // empty buffer and still return true with their advance.
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    // Rows are copied singly since FreeType's pitch may differ from the width, while the output is
    // tightly packed.
    for (uint32_t row = 0; row < out.height; ++row)
        std::memcpy(out.coverage.data() + row * out.width, bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch,
                    out.width);
    return true;
}

}  // namespace gfx
}  // namespace platform
