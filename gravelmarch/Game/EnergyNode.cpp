/*
 * Keeps a node's fountain in step with its owner. Update compares m_player with m_emitterOwner,
 * the owner seen at the last change, so code that captures a node only has to set the player. The
 * emitter is retired by the node, never deleted by it.
 */
#include "gravelmarch/Game/EnergyNode.h"

#include "core/Audio/AudioManager.h"
#include "core/LuaLookup.h"
#include "core/Math/Random.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/LuaInitialiser.h"


EnergyNode::EnergyNode()
{
    m_class = tessel::GetLuaInt("CLASS_ENERGY_NODE");
    m_type = tessel::GetLuaInt("ENERGY_NODE");
    // The class and type are set before the script receives the object, and FillHealth follows so
    // that it works with the values the script has set.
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

void EnergyNode::Update(float dt)
{
    m_dt = dt;
    if (m_emitter == nullptr) {
        SpawnFountain();
        StartFountainSound();
    }
    // m_emitterOwner starts at -1, so a node already owned at its first update passes through both
    // blocks: its fountain is made twice, its sound started once.
    if (m_player != m_emitterOwner) {
        SpawnFountain();
        m_currentHealth = m_maxHealth;  // straight back to full: a capture is not damage
        m_emitterOwner = m_player;
    }
}

void EnergyNode::SpawnFountain()
{
    if (m_emitter != nullptr && m_emitter->alive)
        m_emitter->Retire();
    const math::Vector3 position = GetPosition() + math::Vector3(0.0f, tessel::GetLuaFloat("ENERGY_EMITTER_OFFSET"), 0.0f);
    // 2 for a neutral node, 3 for player 0, 4 for player 1.
    m_emitter = tessel::Singleton<ObjectManager>::Instance().SpawnEmitter(m_player + 3, position, math::Vector3());
}

void EnergyNode::StartFountainSound()
{
    const int first = tessel::GetLuaInt("SFX_MAGICALFOUNTAIN1");
    const int last = tessel::GetLuaInt("SFX_MAGICALFOUNTAIN4");
    // A sound family the scripts did not load plays nothing.
    if (first < 0 || last < first || m_emitter == nullptr)
        return;
    // With first 10 and last 13, a remainder of 2 picks sound 12.
    m_fountainSound = math::Rand() % (last - first + 1) + first;
    tessel::Singleton<tessel::AudioManager>::Instance().PlaySound3D(m_fountainSound, m_emitter->GetPosition(),
                                                                    m_emitter->GetDirection(), 1);
}

void EnergyNode::Destroy()
{
    // The next Update notices the changed owner, makes the neutral fountain and refills the
    // health.
    m_player = -1;
}
