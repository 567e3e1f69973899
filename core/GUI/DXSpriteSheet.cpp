/*
 * Reads a global Lua table into an image file name, three state colours and a map of named
 * rectangles. Load carries on after a bad field, so one call can report several problems; false
 * means that something was wrong, while whatever was read stays usable. The reading helpers expect
 * the sheet table on top of the Lua stack and leave the stack as they found it.
 */
#include "core/GUI/DXSpriteSheet.h"

#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Singleton.h"

#include <iostream>

namespace tessel {
namespace {

constexpr const char* kTextureKey = "spriteSheet";

// The values 1 to 4 of the table at `index`; false when one of them is not a number.
bool ReadFourNumbers(lua_State* state, int index, lua_Number (&values)[4]) {
    // Each lua_rawgeti pushes a value, after which a relative index such as -1 would mean that
    // number and not the table.
    const int table = lua_absindex(state, index);
    for (int i = 0; i < 4; ++i) {
        lua_rawgeti(state, table, i + 1);
        const bool number = lua_type(state, -1) == LUA_TNUMBER;
        values[i] = number ? lua_tonumber(state, -1) : 0;
        // Popped before the early return, so the stack is balanced on failure too.
        lua_pop(state, 1);
        if (!number) return false;
    }
    return true;
}

}  // namespace

// On failure the colour passed in is not touched, so the caller's earlier value remains.
bool DXSpriteSheet::ReadColorFromTable(lua_State* state, int index, ColorRGBA& colour) {
    lua_Number values[4];
    if (!lua_istable(state, index) || !ReadFourNumbers(state, index, values)) return false;
    colour = ColorRGBA(static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
                       static_cast<float>(values[3]));
    return true;
}

bool DXSpriteSheet::Load(const std::string& name) {
    name_ = name;
    LuaEnv& lua = Singleton<LuaEnv>::Instance();
    lua_State* state = lua.GetState();
    if (state == nullptr) {
        Report("no Lua state to read it from");
        return false;
    }
    StackGuard guard(state);
    lua.PushGlobal(name);
    if (!lua_istable(state, -1)) {
        Report(std::string("the Lua global is a ") + luaL_typename(state, -1) + ", not a sheet table");
        return false;
    }
    bool ok = true;
    lua_getfield(state, -1, kTextureKey);
    if (lua_type(state, -1) == LUA_TSTRING)
        textureFile_ = lua_tostring(state, -1);
    else {
        Report("\"spriteSheet\" does not name the sheet's image file");
        ok = false;
    }
    lua_pop(state, 1);
    // The read stands left of && so that it runs even when ok is already false; the other way
    // round, one bad field would skip the colours after it.
    ok = ReadColor(state, "defaultColor", defaultColor_) && ok;
    ok = ReadColor(state, "pressedColor", pressedColor_) && ok;
    ok = ReadColor(state, "hoverColor", hoverColor_) && ok;
    return ReadEntries(state) && ok;
}

bool DXSpriteSheet::ReadColor(lua_State* state, const char* key, ColorRGBA& colour) {
    lua_getfield(state, -1, key);
    const bool ok = ReadColorFromTable(state, -1, colour);
    lua_pop(state, 1);
    if (!ok) Report(std::string("\"") + key + "\" is not a table of four numbers r, g, b, a");
    return ok;
}

// Every entry whose value is a table becomes the rectangle of its key; the sheet table is on top of the stack.
bool DXSpriteSheet::ReadEntries(lua_State* state) {
    bool ok = true;
    // A nil key starts the traversal. Each lua_next takes the key from the stack and pushes the
    // next key with its value, so a round must end with only the key left.
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // Values that are not tables, such as the image file's name, are passed over without a
        // message.
        if (lua_istable(state, -1)) {
            lua_pushvalue(state, -2);  // converting the key itself would upset lua_next
            const char* key = lua_tostring(state, -1);
            const std::string entry = key ? key : "";
            lua_pop(state, 1);
            lua_Number values[4];
            // A numeric key counts under its text form, 7 as "7". A key that is neither string nor
            // number, such as a boolean, gives null and is reported with an empty name.
            if (key && ReadFourNumbers(state, -1, values))
                sprites_[entry] = DXRect{TruncateToward0<int>(values[0]), TruncateToward0<int>(values[1]),
                                         TruncateToward0<int>(values[2]), TruncateToward0<int>(values[3])};
            else {
                Report("entry \"" + entry + "\" is not a table of four numbers left, top, right, bottom; left out");
                ok = false;
            }
        }
        lua_pop(state, 1);
    }
    return ok;
}

const DXRect& DXSpriteSheet::GetSprite(const std::string& name) {
    auto found = sprites_.find(name);
    if (found != sprites_.end()) return found->second;
    Report("has no sprite \"" + name + "\"; it is drawn empty");
    // Indexing inserts an all-zero rectangle under the name, which gives the returned reference
    // something lasting to refer to; the next request for that name finds it and reports nothing.
    return sprites_[name];
}

void DXSpriteSheet::Report(const std::string& problem) const {
    std::cerr << "GUI: sprite sheet \"" << name_ << "\": " << problem << '\n';
}

}  // namespace tessel
