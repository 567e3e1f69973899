#pragma once
// The heights of a terrain, read from an 8-bit single-channel image: w x h pixels give a grid of
// (w + 1) x (h + 1) bytes whose last column and last row repeat the image's last ones.
// Row r holds the heights along x at grid z = r.
#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

class ResourceManager;

class HeightMap {
public:
    // The sides an image may have, in pixels: at least one chunk of 32 quads, and small enough that the
    // vertex and index counts stay far from their 32-bit limits.
    static constexpr uint32_t kMinSide = 32;
    static constexpr uint32_t kMaxSide = 2048;

    // Reads the image through the manager's texture cache (with its media path) and gives the texture back.
    // False, with the reason naming the file, when the image cannot be read, is not 8-bit single-channel, or
    // has a side outside kMinSide..kMaxSide; the map is left empty then.
    bool Load(ResourceManager& manager, const std::string& name, std::string& error);
    // Takes rows of pixels directly (w * h bytes, top row first), for tools and tests.
    bool SetPixels(uint32_t width, uint32_t height, const uint8_t* pixels, std::string& error);
    void Clear();

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_rows.empty(); }
    // The byte at grid row gz (0..h), column gx (0..w).
    uint8_t At(uint32_t gz, uint32_t gx) const { return m_rows[gz * (m_width + 1) + gx]; }

private:
    static bool CheckSides(uint32_t width, uint32_t height, std::string& reason);
    // Copies rows of `pitch` bytes and repeats the last column and row.
    void CopyRows(uint32_t width, uint32_t height, const uint8_t* pixels, int32_t pitch);

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_rows;
};

}  // namespace tessel
