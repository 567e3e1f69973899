#pragma once
// One texture atlas of the GUI and the three colours its controls take: a Lua global table named after the
// sheet holds the image file ("spriteSheet"), the colours ("defaultColor", "pressedColor", "hoverColor", four
// numbers r, g, b, a each) and every named sprite rectangle (four numbers left, top, right, bottom).
// Every entry whose value is a table is also a sprite rectangle, the colour tables included.
#include "core/GUI/DXRect.h"
#include "core/Math/ColorRGBA.h"

#include <map>
#include <string>

struct lua_State;

namespace tessel {

class DXSpriteSheet {
public:
    // Reads the Lua global table `name`. Entries that cannot be read are reported with the sheet's and the
    // entry's name and left out; false when anything was wrong (what could be read is kept).
    bool Load(const std::string& name);

    // The rectangle stored under the name. A name the sheet lacks is reported once and entered as 0, 0, 0, 0,
    // which is returned.
    const DXRect& GetSprite(const std::string& name);
    bool HasSprite(const std::string& name) const { return sprites_.count(name) != 0; }

    const std::string& GetName() const { return name_; }
    const std::string& GetTextureFile() const { return textureFile_; }
    const ColorRGBA& GetDefaultColor() const { return defaultColor_; }
    const ColorRGBA& GetPressedColor() const { return pressedColor_; }
    const ColorRGBA& GetHoverColor() const { return hoverColor_; }
    const std::map<std::string, DXRect>& GetSprites() const { return sprites_; }

    // The first four values of the table at `index` as a colour; false (colour unchanged) when they are not
    // four numbers.
    static bool ReadColorFromTable(lua_State* state, int index, ColorRGBA& colour);

private:
    bool ReadEntries(lua_State* state);
    bool ReadColor(lua_State* state, const char* key, ColorRGBA& colour);
    void Report(const std::string& problem) const;

    std::string name_;
    std::string textureFile_;
    std::map<std::string, DXRect> sprites_;
    ColorRGBA defaultColor_;
    ColorRGBA pressedColor_;
    ColorRGBA hoverColor_;
};

}  // namespace tessel
