#pragma once
// The values the terrain effect draws with that no semantic of the renderer gives yet: the ground's colour,
// the light and the fog, and the height its colour is graded to. The one place they are set, until the
// terrain's material sets them by semantic.
namespace tessel {

class ShaderEffect;
class Terrain;

class TerrainLook {
public:
    // Sets whichever of these parameters the effect has.
    static void Apply(ShaderEffect& effect, const Terrain& terrain);
};

}  // namespace tessel
