/*
 * Takes the low byte of a Lua integer, so 200 becomes -56.
 */
#include "gravelmarch/Protocol/MessageIds.h"

#include "core/LuaLookup.h"

std::int8_t MessageIdOf(const std::string& kindGlobal)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(tessel::GetLuaInt(kindGlobal) & 0xFF));
}
