#pragma once
// "commoncontrols.dds": the 256 x 256 sheet the GUI, the console and the HUD cut their sprites from, and the
// names the GUI's sheet table gives its rectangles (content/Bin/Client/Scripts/CommonControls.lua lists the
// same ones as left, top, right, bottom).
//
// The GUI tints a control's image with its sheet's colours by state, so the faces the tint should show on
// (button faces, frames, marks, thumbs) are light greys and white; the wells behind text and marks stay dark.
// The console samples the white panel at 25, 25.
#include "Canvas.h"

#include <vector>

namespace texgen {

struct NamedBox {
    const char* name;
    Box box;  // x, y, width, height in pixels, top-left origin
};

// Every named rectangle of the sheet, those the GUI's factories ask for among them.
const std::vector<NamedBox>& ControlSheetSprites();
// The rectangle of a name of ControlSheetSprites (an empty box for another name).
Box ControlSheetSprite(const char* name);

Canvas DrawControlSheet();

}  // namespace texgen
