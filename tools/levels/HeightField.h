#pragma once
// The heights of a level's ground at the pixels of its height map, in world units, shaped by a layout's
// commands. Pixel (px, pz) is the terrain's grid vertex (px, pz), which stands at
// x = (px - ((side + 1) >> 1)) * widthScale, z = (pz - ((side + 1) >> 1)) * lengthScale.
#include "LevelLayout.h"

#include <cstdint>
#include <vector>

namespace levelgen {

class HeightField {
public:
    HeightField(uint32_t side, float widthScale, float lengthScale, float ground);

    void Apply(const Shape& shape);

    // The height at a world position, between the pixels (the edge pixels beyond the map).
    float At(float x, float z) const;
    // The steepest rise per world unit around a world position.
    float Slope(float x, float z) const;
    // The bytes of the height map (row pz, column px), for a height scale of byte 255.
    std::vector<uint8_t> Bytes(float heightScale) const;

    uint32_t Side() const { return m_side; }
    float WorldX(uint32_t px) const;
    float WorldZ(uint32_t pz) const;

private:
    float& Height(uint32_t px, uint32_t pz) { return m_heights[static_cast<size_t>(pz) * m_side + px]; }
    float Height(uint32_t px, uint32_t pz) const { return m_heights[static_cast<size_t>(pz) * m_side + px]; }
    // The distance from the nearest edge of the ground, in world units.
    float EdgeDistance(uint32_t px, uint32_t pz) const;
    template <class Change>
    void ForEach(Change change);

    uint32_t m_side;
    float m_widthScale;
    float m_lengthScale;
    std::vector<float> m_heights;
};

}  // namespace levelgen
