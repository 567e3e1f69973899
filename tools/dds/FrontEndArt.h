#pragma once
// The client's front-end pictures:
//   "splash_harborline.dds", "splash_zw.dds", "splash_tidewater.dds": 400 x 300 splash pictures;
//   "splash_loftgrove.dds": a 640 x 480 splash picture;
//   "main_menu.dds": the menu background, 800 x 768. The menu shows its top 800 x 599 and sweeps a magnified band
//   of it downwards, which reads rows up to about 751, so the picture goes on below the screen's height;
//   "frontend.dds": the front-end screens' sprite sheet (its rectangles are in Scripts/FrontEndSheet.lua).
#include "Canvas.h"

namespace texgen {

Canvas DrawHarborlineSplash();
Canvas DrawLoftgroveSplash();
Canvas DrawZwSplash();
Canvas DrawTidewaterSplash();
Canvas DrawMenuBackground();
Canvas DrawFrontEndSheet();

}  // namespace texgen
