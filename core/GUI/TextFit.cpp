/*
 * Cuts a line of text to the longest prefix that fits a rectangle, found by bisection.
 */
#include "core/GUI/TextFit.h"

namespace tessel {

std::string FitTextToClip(const std::string& text, int x, int y, int lineHeight, const DXRect& clip,
                          const std::function<int(const std::string&)>& measureWidth) {
    const int top = y, bottom = y + lineHeight;
    if (x < clip.left || top < clip.top || bottom > clip.bottom) return std::string();
    const int room = clip.right - x;
    if (measureWidth(text) <= room) return text;
    // The longest prefix that fits; widths grow with the prefix.
    std::size_t fits = 0, tooLong = text.size();
    // The first `fits` characters fit, the first `tooLong` do not. At 10 pixels each, 8 characters
    // in 35 pixels try 4, 2 and 3, and keep 3.
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (measureWidth(text.substr(0, middle)) <= room)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.substr(0, fits);
}

}  // namespace tessel
