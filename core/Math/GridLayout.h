#pragma once

// The extent and cell counts of a regular grid over the x-z plane, and the cell that holds a position.
// The bounds are half-open: a position on the maximum x or z lies outside.
namespace math {

class GridLayout {
public:
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    int rowCount = 0;    // along z
    int columnCount = 0; // along x

    GridLayout() = default;
    GridLayout(float minX_, float maxX_, float minZ_, float maxZ_, int rowCount_, int columnCount_)
        : minX(minX_), maxX(maxX_), minZ(minZ_), maxZ(maxZ_), rowCount(rowCount_), columnCount(columnCount_)
    {
    }

    // False when (x, z) lies outside the bounds (or the grid has no cells). A row or column never reaches
    // its count, even where rounding puts a position just below the maximum onto it.
    bool GetCell(float x, float z, int& row, int& column) const;
};

} // namespace math
