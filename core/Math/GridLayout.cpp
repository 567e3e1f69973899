/*
 * Maps an x-z position to the row and column of its cell, after a bounds check.
 */
#include "GridLayout.h"

#include <cmath>

namespace math {

namespace {
int CellIndex(float value, float min, float max, int count)
{
    // With 4 cells over -10..10, a value of 7 gives 4 * 17 / 20 = 3.4, so cell 3.
    const int index = static_cast<int>(std::floor(static_cast<float>(count) * (value - min) / (max - min)));
    if (index >= count)
        return count - 1;
    return index < 0 ? 0 : index;
}
} // namespace

bool GridLayout::GetCell(float x, float z, int& row, int& column) const
{
    if (rowCount <= 0 || columnCount <= 0)
        return false;
    // Written as a negated conjunction so that NaN is rejected too.
    if (!(minX <= x && x < maxX && minZ <= z && z < maxZ))
        return false;
    row = CellIndex(z, minZ, maxZ, rowCount);
    column = CellIndex(x, minX, maxX, columnCount);
    return true;
}

} // namespace math
