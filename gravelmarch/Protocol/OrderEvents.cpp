/*
 * Carries decoded server messages into the client's world. Orders become queued events, their type
 * looked up by Lua global name at each post. Casts go straight to the hooks the event manager
 * holds, and the hook's answer comes back to the caller.
 */
#include "gravelmarch/Protocol/OrderEvents.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"

namespace {
EventManager& Events()
{
    return tessel::Singleton<EventManager>::Instance();
}
}  // namespace

void PostOrderEvent(const std::string& typeGlobal, const luabind::object& a, const luabind::object& b,
                    const luabind::object& c)
{
    Events().SendEvent(tessel::GetLuaInt(typeGlobal), a, b, c);
}

luabind::object GroundPoint(float x, float z)
{
    return Event::Value(math::Vector3(x, 0.0f, z));
}

bool CastOnTarget(int player, int spellType, int targetId)
{
    // An unset hook is tested before it is called, so a cast without one simply gives false.
    const EventManager::SpellCasting& casting = Events().GetSpellCasting();
    return casting.castOnTarget && casting.castOnTarget(player, spellType, targetId);
}

bool CastAtPosition(int player, int spellType, float x, float z)
{
    const EventManager::SpellCasting& casting = Events().GetSpellCasting();
    return casting.castAtPosition && casting.castAtPosition(player, spellType, math::Vector3(x, 0.0f, z));
}
