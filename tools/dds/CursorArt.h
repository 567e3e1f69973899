#pragma once
// "cursor.dds": a 32 x 32 arrow pointer with its hot spot at the top-left pixel, white with a black outline on a
// transparent ground.
#include "Canvas.h"

namespace texgen {

Canvas DrawCursor();

}  // namespace texgen
