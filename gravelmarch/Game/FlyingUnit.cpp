/*
 * Starts a flying unit on the combat state tables and, on each mesh change, sets its render node's
 * clamp offset from the scripts.
 */
#include "gravelmarch/Game/FlyingUnit.h"

#include "core/Renderer/RenderNode.h"

FlyingUnit::FlyingUnit() : StateDrivenUnit("CLASS_FLYING_UNIT", UnitStateTables::Combat())
{
    EnterInitialState();
}

bool FlyingUnit::SetMesh(const std::string& name)
{
    BaseUnit::SetMesh(name);
    if (m_renderNode != nullptr)
        m_renderNode->SetClampOffset(tessel::GetLuaFloat("FLYING_UNIT_OFFSET"));
    return true;
}
