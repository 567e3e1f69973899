#pragma once
// The object map of a level as the layout places its objects: a square of pixels whose red byte is the code
// of the object there (a game object's letter, or a scenery code of StaticObjects.lua) and whose green byte
// its owner (1 or 2 for a player, 255 neutral, 0 for scenery). Pixel (c, r) stands for the world position
// (c / side * Wx - Wx / 2, r / side * Wz - Wz / 2), Wx and Wz being the terrain's world size.
#include "HeightField.h"
#include "LevelLayout.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace levelgen {

class ObjectMapPlan {
public:
    // worldWidth and worldLength: the terrain's world size; ground: its heights, for scattering and to keep
    // every object on it.
    ObjectMapPlan(uint32_t side, float worldWidth, float worldLength, const HeightField& ground);

    // Places every object of the layout. scenery: the scenery codes by type name. False, with the layout line
    // and the reason, for two objects on one pixel, an object off the ground, an unknown scenery name, scenery
    // that finds no room, a player without exactly one base and one hero, or a hero placed so late in the map's
    // order that its object id would not fit in a signed byte.
    bool Place(const LevelLayout& layout, const std::map<std::string, int>& scenery, std::string& error);

    // The pixels, top row first, as bytes B, G, R, A.
    std::vector<uint8_t> Bgra() const;
    uint32_t Side() const { return m_side; }
    // The code and owner at a pixel (0 and 0 for an empty one).
    uint8_t CodeAt(uint32_t column, uint32_t row) const { return m_pixels[Index(column, row)].code; }
    uint8_t OwnerAt(uint32_t column, uint32_t row) const { return m_pixels[Index(column, row)].owner; }

private:
    struct Pixel {
        uint8_t code = 0;
        uint8_t owner = 0;
    };

    size_t Index(uint32_t column, uint32_t row) const { return static_cast<size_t>(row) * m_side + column; }
    // The pixel of a world position; false when its object would stand off the ground (or at its very edge).
    bool PixelOf(float x, float z, uint32_t& column, uint32_t& row) const;
    bool Put(uint8_t code, uint8_t owner, float x, float z, int line, std::string& error);
    bool IsClear(uint32_t column, uint32_t row, int radius) const;
    bool ScatterScenery(const Scatter& scatter, int code, std::string& error);
    bool CheckPlayers(std::string& error) const;

    uint32_t m_side;
    float m_worldWidth;
    float m_worldLength;
    const HeightField& m_ground;
    std::vector<Pixel> m_pixels;
};

}  // namespace levelgen
