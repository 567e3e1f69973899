#pragma once
// The name of a Lua global that hot code reads again and again (an enumeration compared every
// frame, per object). The first read in an opened state interns the name there and keeps a
// reference to the interned string; later reads hand Lua that string, so they neither build a
// std::string nor hash the name again. Only the name is kept: every read fetches the value the
// global holds at that moment, whatever the scripts did since.
//
//   static const tessel::LuaKey kDefendState("DEFEND_STATE");
//   if (state == tessel::GetLuaInt(kDefendState)) ...
//
// A key is made at compile time (no start-up order to mind) and belongs to one thread, as the
// state does. A state closed and opened again is seen and the name interned anew.
namespace tessel {

class LuaKey {
public:
    constexpr explicit LuaKey(const char* name) : m_name(name) {}
    LuaKey(const LuaKey&) = delete;
    LuaKey& operator=(const LuaKey&) = delete;

    const char* GetName() const { return m_name; }

private:
    friend class LuaEnv;

    const char* m_name;
    // The interned name's reference in the registry of the state opened as generation m_generation
    // (0: none yet).
    mutable int m_reference = 0;
    mutable unsigned m_generation = 0;
};

}  // namespace tessel
