#include "core/Renderer/ParticleSystemManager.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/Scene.h"

namespace tessel {

ParticleSystemManager::ParticleSystemManager() = default;

ParticleSystemManager::~ParticleSystemManager()
{
    for (auto& emitter : m_emitters) {
        if (m_scene != nullptr && emitter->alive)
            m_scene->RemoveNode(emitter.get());
    }
}

ParticleEmitter* ParticleSystemManager::SpawnEmitter(int systemIndex, const math::Vector3* position,
                                                     const math::Vector3* direction, bool followPosition,
                                                     bool followDirection)
{
    auto emitter = std::make_unique<ParticleEmitter>();
    emitter->systemIndex = systemIndex;
    if (position != nullptr)
        emitter->SetPosition(*position);
    if (direction != nullptr)
        emitter->velocity = *direction;
    emitter->followPosition = followPosition && position != nullptr;
    emitter->followedPosition = emitter->followPosition ? position : nullptr;
    emitter->followVelocity = followDirection && direction != nullptr;
    emitter->followedVelocity = emitter->followVelocity ? direction : nullptr;
    if (m_scene != nullptr)
        m_scene->AddNode(emitter.get());
    m_spawned.push_back(systemIndex);
    m_emitters.push_back(std::move(emitter));
    return m_emitters.back().get();
}

void ParticleSystemManager::Update(float dt, bool)
{
    ++m_updates;
    for (auto& emitter : m_emitters) {
        if (!emitter->alive)
            continue;
        emitter->Update(dt);
        if (!emitter->alive && m_scene != nullptr)
            m_scene->RemoveNode(emitter.get());
    }
}

void ParticleSystemManager::AddBeam(const math::Vector3* from, const math::Vector3* to, int segments, float jitter,
                                    float width)
{
    if (from == nullptr || to == nullptr)
        return;
    m_beams.push_back(BeamRequest{*from, *to, segments, jitter, width});
}

int ParticleSystemManager::LiveEmitterCount() const
{
    int live = 0;
    for (const auto& emitter : m_emitters)
        live += emitter->alive ? 1 : 0;
    return live;
}

}  // namespace tessel
