#pragma once
// A rectangle of a sprite sheet in texels: left, top, right, bottom (right and bottom exclusive, as a source
// rectangle of a sprite). Also the clip rectangle of a control's text, in screen pixels.
namespace tessel {

struct DXRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const DXRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const DXRect& o) const { return !(*this == o); }
};

}  // namespace tessel
