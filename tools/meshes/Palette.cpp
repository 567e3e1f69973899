/*
 * Keeps the paints' colours, texture coordinates and image in step: a paint's number picks its
 * table entry and its cell, counted along the rows.
 */
#include "Palette.h"

#include "Canvas.h"

namespace meshgen {

namespace {

// The entries follow the order of Paint, so a new paint needs its colour at the same position; a
// missing last entry would become 0.
const uint32_t kColours[static_cast<int>(Paint::Count)] = {
    0xFF8C949E, 0xFF4A4F58, 0xFF2659D9, 0xFF66A6FF, 0xFF4DFFFF, 0xFFF2CC26, 0xFF1A1A1F, 0xFFBF7340,
    0xFF73994D, 0xFF9AAD8C, 0xFF33522A, 0xFF991414, 0xFF663373, 0xFF664726, 0xFFD9D1B3, 0xFFE6E633,
    0xFF4DE699, 0xFFFFE64D, 0xFF736E66, 0xFF4D4742, 0xFF59402E, 0xFF4D7333, 0xFFFF7319, 0xFFB3D9FF,
    0xFFF2F2F2, 0xFF0D0D0D, 0xFFD92626, 0xFFE6B833,
};

}  // namespace

uint32_t PaintColour(Paint paint)
{
    return kColours[static_cast<int>(paint)];
}

void PaintTexCoord(Paint paint, float& u, float& v)
{
    const int cell = static_cast<int>(paint);
    const float size = static_cast<float>(kCellsPerRow);
    // Aims at the cell's middle, away from neighbouring colours. With 8 cells a row, paint 10
    // would give u = 2.5 / 8 and v = 1.5 / 8.
    u = (static_cast<float>(cell % kCellsPerRow) + 0.5f) / size;
    v = (static_cast<float>(cell / kCellsPerRow) + 0.5f) / size;
}

platform::gfx::Image PaletteImage()
{
    // Cells without a paint keep this fill colour.
    texgen::Canvas canvas(kCellsPerRow * kCellSize, kCellsPerRow * kCellSize, 0xFFFF00FF);
    for (int cell = 0; cell < static_cast<int>(Paint::Count); ++cell)
        canvas.Fill(texgen::Box{(cell % kCellsPerRow) * kCellSize, (cell / kCellsPerRow) * kCellSize, kCellSize,
                                kCellSize},
                    kColours[cell]);
    return canvas.ToImage();
}

}  // namespace meshgen
