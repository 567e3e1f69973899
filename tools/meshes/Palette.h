#pragma once
// The colours every generated mesh is painted with: one small texture of flat colour cells, and per paint the
// texture coordinates of its cell's centre. A part of a mesh takes one paint, so each faction's colours live in
// the meshes themselves and every mesh uses the same texture, "mesh_palette.dds".
#include "platform/gfx/Image.h"

#include <cstdint>
#include <string>

namespace meshgen {

enum class Paint : uint8_t {
    // Robots: steel greys, the faction's blue, lit eyes and warning stripes.
    Steel, DarkSteel, RobotBlue, LightBlue, Glow, Warning, Rubber, Copper,
    // Zombies: rotting skin, rags, bone and blood.
    Skin, PaleSkin, DarkSkin, Blood, PurpleRag, BrownRag, Bone, SickEye,
    // The world: crystals, energy, rock, wood, fire and the ion light.
    Crystal, Energy, Rock, DarkRock, Wood, Moss, Lava, Ion,
    White, Black, ArrowRed, Gold,
    Count
};

constexpr const char* kPaletteFile = "mesh_palette.dds";
constexpr int kCellsPerRow = 8;
constexpr int kCellSize = 8;

// 0xAARRGGBB of a paint.
uint32_t PaintColour(Paint paint);
// The centre of the paint's cell in texture coordinates (v = 0 is the top row).
void PaintTexCoord(Paint paint, float& u, float& v);
// The palette texture: kCellsPerRow x kCellsPerRow cells of kCellSize pixels, A8R8G8B8.
platform::gfx::Image PaletteImage();

}  // namespace meshgen
