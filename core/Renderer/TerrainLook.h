#pragma once
// The one value of the terrain effect that no semantic gives: the height the ground's colour is graded to (its
// colours come from its material, the sun and the air from the level's atmosphere).
namespace tessel {

class ShaderEffect;
class Terrain;

class TerrainLook {
public:
    // Sets the grading height when the effect has the parameter.
    static void Apply(ShaderEffect& effect, const Terrain& terrain);
};

}  // namespace tessel
