/*
 * Spins a collectable cell, gives it a glow on clients and has it removed once it is inactive.
 * Removal takes two steps: Destroy marks the cell inactive, and the next Update turns that into a
 * finish-off event carrying the object id. Script globals read at construction fix its class,
 * type, offset and spin.
 */
#include "gravelmarch/Game/PowerCell.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"

PowerCell::PowerCell() : m_rotationSpeed(tessel::GetLuaFloat("POWER_CELL_ROTATE_SPEED"))
{
    m_class = tessel::GetLuaInt("CLASS_POWER_CELL");
    m_type = tessel::GetLuaInt("POWER_CELL");
    SetMesh("");
    if (m_renderNode != nullptr) {
        m_renderNode->collidable = false;
        m_renderNode->movable = false;
        m_renderNode->SetClampOffset(tessel::GetLuaFloat("POWER_CELL_OFFSET"));
    }
}

PowerCell::~PowerCell()
{
    if (m_emitter == nullptr)
        return;
    m_emitter->Retire();
    // The glow follows the node, which goes with this cell.
    m_emitter->followPosition = false;
    m_emitter->followedPosition = nullptr;
}

void PowerCell::SpawnEmitter()
{
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    if (objects.IsAuthority() || m_emitter != nullptr || m_renderNode == nullptr)
        return;
    tessel::ParticleSystemManager* particles = objects.GetParticleSystemManager();
    if (particles == nullptr)
        return;
    // The emitter takes addresses, so the glow tracks the node as it moves; the direction is
    // static so that its address stays valid after this call.
    static const math::Vector3 kNoDirection;
    const int system = m_player == 0 ? 5 : 6;
    m_emitter = particles->SpawnEmitter(system, &m_renderNode->GetPosition(), &kNoDirection, true, false);
}

void PowerCell::Update(float dt)
{
    // Scaling by dt ties the turn to elapsed time, not to the frame rate: at speed 2, a step of
    // 0.5 turns by 1.
    if (m_renderNode != nullptr)
        m_renderNode->GetTransform().Yaw(dt * m_rotationSpeed);
    if (IsActive())
        return;
    // Only the authority works off posted events and only a client sends pending ones, so each
    // side asks for the removal through the queue it works off.
    EventManager& events = tessel::Singleton<EventManager>::Instance();
    const int finishOff = tessel::GetLuaInt("FINISH_OFF_OBJECT");
    if (tessel::Singleton<ObjectManager>::Instance().IsAuthority())
        events.SendEvent(finishOff, Event::Value(m_objectId), Event::Filler(), Event::Filler());
    else
        events.AddEvent(finishOff, Event::Value(m_objectId), Event::Filler(), Event::Filler());
}

void PowerCell::Destroy()
{
    m_timer.Reset();
    m_active = 0;
}
