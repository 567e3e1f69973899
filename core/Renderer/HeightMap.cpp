/*
 * Turns an 8-bit image, or raw rows of pixels, into a grid of height bytes with one extra column
 * and row. Load and SetPixels both empty the map first, test the sides with CheckSides and only
 * then hand the pixels to CopyRows, so a failed call leaves no old heights behind. Load also
 * borrows the image from the resource manager and gives it back once the bytes are copied.
 */
#include "core/Renderer/HeightMap.h"

#include "core/ResourceManager.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Texture.h"

#include <algorithm>

namespace tessel {

namespace gfx = platform::gfx;

bool HeightMap::CheckSides(uint32_t width, uint32_t height, std::string& reason)
{
    if (width >= kMinSide && height >= kMinSide && width <= kMaxSide && height <= kMaxSide)
        return true;
    // A phrase without a subject: the callers put the map's name in front of it.
    reason = "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; a height map's sides run from " +
             std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
    return false;
}

void HeightMap::Clear()
{
    m_width = m_height = 0;
    m_rows.clear();
}

void HeightMap::CopyRows(uint32_t width, uint32_t height, const uint8_t* pixels, int32_t pitch)
{
    m_width = width;
    m_height = height;
    // One more than the image's width, so a 32 x 32 image takes 33 x 33 = 1089 bytes.
    const uint32_t stride = width + 1;
    m_rows.assign(static_cast<size_t>(stride) * (height + 1), 0);
    for (uint32_t r = 0; r < height; ++r) {
        // The pitch may differ from the width, so the source advances by pitch and the copy by
        // stride.
        const uint8_t* source = pixels + static_cast<size_t>(r) * pitch;
        uint8_t* row = &m_rows[static_cast<size_t>(r) * stride];
        std::copy(source, source + width, row);
        row[width] = row[width - 1];
    }
    // Must follow the loop: it copies the finished last row, whose repeated byte also fills the
    // corner.
    std::copy(m_rows.begin() + static_cast<ptrdiff_t>(height - 1) * stride,
              m_rows.begin() + static_cast<ptrdiff_t>(height) * stride,
              m_rows.begin() + static_cast<ptrdiff_t>(height) * stride);
}

bool HeightMap::SetPixels(uint32_t width, uint32_t height, const uint8_t* pixels, std::string& error)
{
    Clear();
    std::string reason;
    if (!CheckSides(width, height, reason)) {
        error = "height map " + reason;
        return false;
    }
    CopyRows(width, height, pixels, static_cast<int32_t>(width));
    return true;
}

bool HeightMap::Load(ResourceManager& manager, const std::string& name, std::string& error)
{
    Clear();
    const std::string shown = "height map \"" + manager.MakeKey(name, true) + "\"";
    if (name.empty()) {
        error = "the terrain script names no height map (TerrainHeightMap)";
        return false;
    }
    TextureFromFile* image = manager.Get<TextureFromFile>(name, true);
    if (image == nullptr) {
        error = shown + " could not be read";
        return false;
    }
    std::string reason;
    bool ok = false;
    gfx::LockedRect locked;
    gfx::Texture* texture = image->GetTexture();
    if (texture == nullptr) {
        reason = "has no pixels";
    } else if (texture->GetFormat() != gfx::Format::L8) {
        reason = "is not an 8-bit single-channel (L8 or grey) image";
    } else if (CheckSides(texture->Width(), texture->Height(), reason)) {
        if (gfx::Succeeded(texture->LockRect(0, locked, nullptr, gfx::LockFlag::ReadOnly))) {
            CopyRows(texture->Width(), texture->Height(), static_cast<const uint8_t*>(locked.bits), locked.pitch);
            texture->UnlockRect(0);
            ok = true;
        } else {
            reason = "could not be locked for reading";
        }
    }
    // Reached by every outcome once the image was obtained, and only after the unlock.
    manager.Release(image);
    if (!ok)
        error = shown + " " + reason;
    return ok;
}

}  // namespace tessel
