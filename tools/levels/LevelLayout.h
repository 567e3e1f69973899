#pragma once
// The text description a level's height map and object map are made from, so that a level can be read and
// changed in an editor. One command a line; '#' starts a comment. Positions are world units from the map's
// centre, x growing east (to the right of the maps) and z growing south (down the maps); heights are world units.
//
//   maps 128 128                     the height map's and the object map's pixels a side
//   ground 14                        the height everything starts from
//   rim RISE WIDTH                   mountains along every edge, RISE high, falling away over WIDTH inwards
//   hill X Z RADIUS RISE             a round hill (a negative RISE digs a hollow)
//   ridge X1 Z1 X2 Z2 WIDTH RISE     a long hill along the segment (negative: a trench, a river bed)
//   plateau X Z RADIUS HEIGHT        the ground made level at HEIGHT, blending into its surroundings at the edge
//   noise AMPLITUDE WAVELENGTH SEED  rolling unevenness everywhere
//   place WHAT OWNER X Z             one object: WHAT is hero, melee, ranged, flyer, channeler, base, node or
//                                    cell; OWNER is p1, p2 or neutral
//   line WHAT OWNER COUNT X1 Z1 X2 Z2   COUNT objects spread evenly from the first point to the second
//   scenery NAME X Z                 a static object, by its type name in StaticObjects.lua
//   scatter NAME COUNT SEED X1 Z1 X2 Z2  COUNT pieces of scenery at random in the box, on free and gentle ground
//
// The shaping commands apply in their order; objects are set into the object map in their order.
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct Shape {
    enum Kind { Rim, Hill, Ridge, Plateau, Noise };
    Kind kind;
    std::vector<float> values;  // the command's numbers, in their order
    int line;
};

struct Placement {
    char code;  // the object map's letter, 'F' .. 'M'
    uint8_t owner;  // 1, 2 or 255
    float x, z;
    int line;
};

struct Scenery {
    std::string name;
    float x, z;
    int line;
};

struct Scatter {
    std::string name;
    int count;
    uint32_t seed;
    float x1, z1, x2, z2;
    int line;
};

class LevelLayout {
public:
    // False, with the line and what is wrong with it in `error`, for text that is not a layout.
    bool Parse(const std::string& text, std::string& error);

    uint32_t heightMapSide = 128;
    uint32_t objectMapSide = 128;
    float ground = 0.0f;
    std::vector<Shape> shapes;
    std::vector<Placement> placements;
    std::vector<Scenery> scenery;
    std::vector<Scatter> scatters;

private:
    bool ParseLine(const std::vector<std::string>& words, int line, std::string& error);
};

// The object map's letter of a game object's word ("hero" gives 'I'), or 0 for a word that names none.
char ObjectCode(const std::string& word);

}  // namespace levelgen
