/*
 * Hands the slow type, duration and factor to SpeedStatus.
 */
#include "gravelmarch/Game/StatusSlow.h"

#include "core/LuaLookup.h"

StatusSlow::StatusSlow(int objectId) : SpeedStatus(tessel::GetLuaInt("STATUS_SLOW"), objectId, kDuration, kFactor)
{
}
