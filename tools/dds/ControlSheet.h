#pragma once
// "commoncontrols.dds": the 256 x 256 sheet the GUI, the console and the HUD cut their sprites from.
// GUI scripts name these rectangles (x, y, width, height in pixels, top-left origin):
//
//   white panel            0,   0,  64,  64   opaque white; tinted by the sprite colour (the console uses 25,25)
//   dark panel             0,  64,  64,  64   black at 75% opacity
//   button normal         64,   0, 128,  32
//   button hover          64,  32, 128,  32
//   button pressed        64,  64, 128,  32
//   button disabled       64,  96, 128,  32
//   check box off        192,   0,  32,  32
//   check box on         224,   0,  32,  32
//   radio off            192,  32,  32,  32
//   radio on             224,  32,  32,  32
//   arrow up             192,  64,  32,  32   scroll-bar and drop-list buttons
//   arrow down           224,  64,  32,  32
//   arrow left           192,  96,  32,  32
//   arrow right          224,  96,  32,  32
//   edit box               0, 128, 256,  32
//   list box               0, 160, 128,  64   sunken frame over a dark face
//   list selection       128, 160, 128,  16   highlight of a selected row
//   slider track         128, 176, 128,  16
//   slider thumb         128, 192,  16,  32
//   scroll track         144, 192,  16,  32
//   scroll thumb         160, 192,  16,  32
//   window frame           0, 224, 256,  32   title-bar strip
#include "Canvas.h"

namespace texgen {

Canvas DrawControlSheet();

}  // namespace texgen
