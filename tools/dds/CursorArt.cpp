/*
 * Fills a white arrow, then recolours its edge black; Outline matches that exact white, so it must
 * follow Polygon.
 */
#include "CursorArt.h"

namespace texgen {

Canvas DrawCursor()
{
    Canvas c(32, 32, 0x00000000u);
    const std::vector<std::pair<float, float>> arrow = {{0, 0},   {0, 24},  {6, 18},  {10, 27},
                                                        {14, 25}, {10, 17}, {18, 17}};
    c.Polygon(arrow, 0, 0, 0xFFFFFFFFu);
    c.Outline(0xFFFFFFFFu, 0xFF000000u);
    return c;
}

}  // namespace texgen
