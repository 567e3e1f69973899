#pragma once
// The globals a definition script sets, walked in a fixed order: made for reading, each global is read into its
// field when it holds a value of the field's type, and the keys that are missing or of another type are noted;
// made for clearing, the walk collects the Lua text that sets every key to nil, so that a script that leaves a
// key out is caught instead of inheriting the value the script before it set.
//
//   ScriptKeys clear(false);  Visit(clear);  lua.DoString(clear.ClearingScript());
//   lua.DoFile(path);
//   ScriptKeys read(true);    Visit(read);   if (!read.Problems().empty()) ...
//
// Numbers, booleans and strings are read with the Lua API; the script classes (Vector3, Vector4, ColorRGBA)
// through the binding's cast, so they must be registered on the program's Lua state.
#include "core/Math/ColorRGBA.h"
#include "core/Math/Vector3.h"
#include "core/Math/Vector4.h"

#include <string>

struct lua_State;

namespace tessel {

class LuaEnv;

class ScriptKeys {
public:
    explicit ScriptKeys(bool read);

    void Key(const char* name, float& field);
    void Key(const char* name, int& field);
    void Key(const char* name, bool& field);
    void Key(const char* name, std::string& field);
    void Key(const char* name, math::Vector3& field);
    void Key(const char* name, math::Vector4& field);
    void Key(const char* name, ColorRGBA& field);

    // Lua text that sets every visited key to nil.
    const std::string& ClearingScript() const { return m_clearing; }
    // The keys that could not be read, each with the type it needs; empty when all were read.
    const std::string& Problems() const { return m_problems; }

private:
    template <class T>
    void Visit(const char* name, T& field, const char* typeName);
    template <class T>
    bool ReadGlobal(const char* name, T& field);

    bool m_read;
    LuaEnv& m_lua;
    std::string m_clearing;
    std::string m_problems;
};

}  // namespace tessel
