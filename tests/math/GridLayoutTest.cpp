/*
 * Checks how GridLayout maps a position to a cell: rows follow z, columns follow x, and the
 * maximum of each axis is already outside.
 */
#include "core/Math/GridLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GridLayout, HalfOpenBoundsAndCellIndices)
{
    const math::GridLayout grid(0, 10, 0, 20, 4, 5); // cells 2 wide in x, 5 deep in z
    const struct {
        float x, z;
        bool inside;
        int row, column;
    } cases[] = {
        {0, 0, true, 0, 0},         {9.99f, 19.99f, true, 3, 4}, {3, 11, true, 2, 1},
        {10, 5, false, 0, 0},       {5, 20, false, 0, 0},        {-0.01f, 5, false, 0, 0},
        {5, -0.01f, false, 0, 0},   {std::nanf(""), 5, false, 0, 0},
    };
    for (const auto& c : cases) {
        int row = -1, column = -1;
        EXPECT_EQ(grid.GetCell(c.x, c.z, row, column), c.inside) << c.x << " " << c.z;
        // Outside the grid the cell is not compared; the zeros in those cases are fillers. NaN
        // must be rejected too, although every ordered comparison with it is false.
        if (c.inside) {
            EXPECT_EQ(row, c.row) << c.x << " " << c.z;
            EXPECT_EQ(column, c.column) << c.x << " " << c.z;
        }
    }
    int row, column;
    // With no rows there is no cell, even within the bounds.
    EXPECT_FALSE(math::GridLayout(0, 10, 0, 10, 0, 3).GetCell(1, 1, row, column));
}

TEST(GridLayout, APositionJustBelowTheMaximumStaysInTheLastCell)
{
    // For these bounds the ratio of the largest x below the maximum rounds up to exactly 1.
    const float minX = -18.5f, maxX = -21 * 0.37f;
    const float x = std::nextafter(maxX, -std::numeric_limits<float>::max());
    // Guards the premise: without this rounding to 1, the checks below would pass even if column 1
    // were not pulled back to 0.
    ASSERT_EQ(std::floor(1.0f * (x - minX) / (maxX - minX)), 1.0f);
    const math::GridLayout grid(minX, maxX, 0, 1, 1, 1);
    int row = -1, column = -1;
    ASSERT_TRUE(grid.GetCell(x, 0.5f, row, column));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}
