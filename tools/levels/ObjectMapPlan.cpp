/*
 * Turns a parsed layout into a square grid of object codes and owners. Place sets the game objects
 * first, then the named scenery, then the scattered scenery, and ends with the check on bases and
 * heroes; the first failure stops it with a message in `error`. The steps share m_pixels, where
 * code 0 means an empty pixel, so each sees what the earlier ones set. Bgra is meant to be read
 * after Place has returned true.
 */
#include "ObjectMapPlan.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// Objects keep this far (in world units) from the last grid line of the ground, so clamping always finds it.
constexpr float kEdgeMargin = 2.0f;
// Scattered scenery keeps this many pixels from every other object, and stands on ground no steeper than this.
constexpr int kScatterSpacing = 2;
constexpr float kScatterSlope = 0.45f;
// The budget is shared by the whole scatter: 10 pieces get up to 2000 attempts between them.
constexpr int kTriesPerPiece = 200;
// Object ids travel in one signed byte, and a match gives ids in the object map's order.
constexpr int kIdLimit = 128;

std::string AtLine(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// A small generator of its own, so a layout scatters alike on every machine.
class Dice {
public:
    // The multiplier is odd, so different seeds give different starting states; seed 0 starts at
    // 1.
    explicit Dice(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    float Between(float low, float high)
    {
        // Unsigned arithmetic wraps, which the sequence relies on. Changing a constant here moves
        // the scattered pieces of existing layouts.
        m_state = m_state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, and the low bits of such a generator repeat
        // quickly. From 10 to 30, a shifted state of 8388608 gives 10 + 20 / 2 = 20.
        return low + (high - low) * static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t m_state;
};

}  // namespace

// The height field is held by reference and must outlive the plan. The pixels start with code and
// owner 0, so the map is empty.
ObjectMapPlan::ObjectMapPlan(uint32_t side, float worldWidth, float worldLength, const HeightField& ground)
    : m_side(side), m_worldWidth(worldWidth), m_worldLength(worldLength), m_ground(ground),
      m_pixels(static_cast<size_t>(side) * side)
{
}

// Rounds to the nearest pixel, then tests where that pixel lies and not the point asked for. With
// 128 pixels over 256 units, x = 3 gives 65.5, so column 66, which stands at x = 4. The outputs
// may be written even when the result is false.
bool ObjectMapPlan::PixelOf(float x, float z, uint32_t& column, uint32_t& row) const
{
    const float side = static_cast<float>(m_side);
    const long c = std::lround((x + 0.5f * m_worldWidth) / m_worldWidth * side);
    const long r = std::lround((z + 0.5f * m_worldLength) / m_worldLength * side);
    // Tested while still signed, since a negative value would wrap when made unsigned. Rounding
    // can also reach the side itself: in the same map x = 127.5 gives column 128.
    if (c < 0 || r < 0 || c >= static_cast<long>(m_side) || r >= static_cast<long>(m_side))
        return false;
    column = static_cast<uint32_t>(c);
    row = static_cast<uint32_t>(r);
    // Where the object will stand: the world position of its pixel.
    const float px = static_cast<float>(column) / side * m_worldWidth - 0.5f * m_worldWidth;
    const float pz = static_cast<float>(row) / side * m_worldLength - 0.5f * m_worldLength;
    const uint32_t last = m_ground.Side() - 1;
    return px >= m_ground.WorldX(0) + kEdgeMargin && px <= m_ground.WorldX(last) - kEdgeMargin &&
           pz >= m_ground.WorldZ(0) + kEdgeMargin && pz <= m_ground.WorldZ(last) - kEdgeMargin;
}

bool ObjectMapPlan::Put(uint8_t code, uint8_t owner, float x, float z, int line, std::string& error)
{
    uint32_t column = 0, row = 0;
    if (!PixelOf(x, z, column, row)) {
        error = AtLine(line) + "(" + std::to_string(x) + ", " + std::to_string(z) + ") is not on the ground";
        return false;
    }
    // The pixel is changed after both checks have passed, so a refused object leaves the map as it
    // was.
    Pixel& pixel = m_pixels[Index(column, row)];
    if (pixel.code != 0) {
        error = AtLine(line) + "the object map's pixel (" + std::to_string(column) + ", " + std::to_string(row) +
                ") already holds an object; move one of them at least " +
                std::to_string(m_worldWidth / static_cast<float>(m_side)) + " units";
        return false;
    }
    pixel.code = code;
    pixel.owner = owner;
    return true;
}

// Looks at a square of pixels, the centre included: radius 2 covers 5 by 5. Neighbours beyond the
// map's border count as free.
bool ObjectMapPlan::IsClear(uint32_t column, uint32_t row, int radius) const
{
    for (int dr = -radius; dr <= radius; ++dr) {
        for (int dc = -radius; dc <= radius; ++dc) {
            // Signed, so that column 0 less 2 is -2 and gets skipped instead of wrapping to a huge
            // index.
            const long c = static_cast<long>(column) + dc, r = static_cast<long>(row) + dr;
            if (c >= 0 && r >= 0 && c < static_cast<long>(m_side) && r < static_cast<long>(m_side) &&
                m_pixels[Index(static_cast<uint32_t>(c), static_cast<uint32_t>(r))].code != 0)
                return false;
        }
    }
    return true;
}

// Draws points until enough have been accepted or the attempts run out. Its own earlier pieces
// count as obstacles too, and on failure the pieces already set stay in the map.
bool ObjectMapPlan::ScatterScenery(const Scatter& scatter, int code, std::string& error)
{
    Dice dice(scatter.seed);
    int placed = 0;
    for (int attempt = 0; attempt < scatter.count * kTriesPerPiece && placed < scatter.count; ++attempt) {
        // The box's corners may be given in either order. Both numbers are drawn before any test,
        // x first, so each attempt uses up two draws whatever its outcome.
        const float x = dice.Between(std::min(scatter.x1, scatter.x2), std::max(scatter.x1, scatter.x2));
        const float z = dice.Between(std::min(scatter.z1, scatter.z2), std::max(scatter.z1, scatter.z2));
        uint32_t column = 0, row = 0;
        // PixelOf has to come first, because IsClear needs the column and row it sets.
        if (!PixelOf(x, z, column, row) || !IsClear(column, row, kScatterSpacing) ||
            m_ground.Slope(x, z) > kScatterSlope)
            continue;
        m_pixels[Index(column, row)] = Pixel{static_cast<uint8_t>(code), 0};
        ++placed;
    }
    if (placed == scatter.count)
        return true;
    error = AtLine(scatter.line) + "only " + std::to_string(placed) + " of " + std::to_string(scatter.count) + " " +
            scatter.name + " found free and gentle ground in the box";
    return false;
}

// Scattering comes last so that random pieces keep clear of everything placed by hand. The map is
// not emptied first, so a second call with the same objects would collide with those of the first.
bool ObjectMapPlan::Place(const LevelLayout& layout, const std::map<std::string, int>& scenery, std::string& error)
{
    for (const Placement& p : layout.placements)
        if (!Put(static_cast<uint8_t>(p.code), p.owner, p.x, p.z, p.line, error))
            return false;
    auto codeOf = [&](const std::string& name, int line, int& code) {
        const auto found = scenery.find(name);
        if (found != scenery.end()) {
            code = found->second;
            return true;
        }
        error = AtLine(line) + "no static object type \"" + name + "\"; StaticObjects.lua names";
        for (const auto& [known, value] : scenery)
            error += " " + known;
        return false;
    };
    for (const Scenery& s : layout.scenery) {
        int code = 0;
        // The code is stored in a byte and 0 means empty, so scenery codes have to lie between 1
        // and 255.
        if (!codeOf(s.name, s.line, code) || !Put(static_cast<uint8_t>(code), 0, s.x, s.z, s.line, error))
            return false;
    }
    for (const Scatter& s : layout.scatters) {
        int code = 0;
        if (!codeOf(s.name, s.line, code) || !ScatterScenery(s, code, error))
            return false;
    }
    return CheckPlayers(error);
}

// Walks the pixels row by row, the order in which ids are given. Scenery has owner 0 and takes no
// id; neutral objects take one but belong to neither player's counts.
bool ObjectMapPlan::CheckPlayers(std::string& error) const
{
    int bases[2] = {0, 0}, heroes[2] = {0, 0};
    int spawned = 0;
    for (const Pixel& pixel : m_pixels) {
        if (pixel.owner == 0)
            continue;
        // Tested before the count goes up, so `spawned` is the hero's own id counted from 0: 127
        // still fits, 128 does not.
        if (pixel.code == 'I' && spawned >= kIdLimit) {
            error = "a hero comes after " + std::to_string(spawned) +
                    " objects in the object map's order; its id would not fit in a signed byte";
            return false;
        }
        ++spawned;
        // Keeps the neutral owner 255 from indexing the two-element arrays.
        if (pixel.owner == 1 || pixel.owner == 2) {
            bases[pixel.owner - 1] += pixel.code == 'L';
            heroes[pixel.owner - 1] += pixel.code == 'I';
        }
    }
    for (int player = 0; player < 2; ++player) {
        if (bases[player] != 1 || heroes[player] != 1) {
            error = "player p" + std::to_string(player + 1) + " has " + std::to_string(bases[player]) + " bases and " +
                    std::to_string(heroes[player]) + " heroes; each player has one of each";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ObjectMapPlan::Bgra() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(m_pixels.size() * 4);
    // A hero of p2 becomes the bytes 0, 2, 73, 255, 73 being the letter 'I'.
    for (const Pixel& pixel : m_pixels)
        bytes.insert(bytes.end(), {0, pixel.owner, pixel.code, 0xFF});
    return bytes;
}

}  // namespace levelgen
