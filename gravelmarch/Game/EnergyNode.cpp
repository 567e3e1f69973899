#include "gravelmarch/Game/EnergyNode.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/LuaInitialiser.h"

EnergyNode::EnergyNode()
{
    m_class = tessel::GetLuaInt("CLASS_ENERGY_NODE");
    m_type = tessel::GetLuaInt("ENERGY_NODE");
    EnergyNode::Init();
    FillHealth();
}

EnergyNode::~EnergyNode()
{
    if (m_emitter != nullptr)
        m_emitter->Retire();
}

void EnergyNode::Init()
{
    CallLuaInitialiser("InitEnergyNode", this);
}
