/*
 * Gives the target the haste status from Apply, which runs once because the duration is 0.
 */
#include "gravelmarch/Game/SpellHaste.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/StatusManager.h"

SpellHaste::SpellHaste() : Spell(0.0f, 0.0f, 0.0f) {}

void SpellHaste::Apply()
{
    Spell::Apply();
    tessel::Singleton<StatusManager>::Instance().ApplyStatus(tessel::GetLuaInt("STATUS_HASTE"), m_targetId);
}
