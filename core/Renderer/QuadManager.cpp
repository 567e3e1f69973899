#include "core/Renderer/QuadManager.h"

namespace tessel {

QuadManager::QuadManager() = default;

QuadManager::~QuadManager() = default;

bool QuadManager::Load(std::string name)
{
    SetName(name);
    if (!m_pool)
        m_pool.reset(new LightningBeam[kBeamCapacity]);
    m_listed.Reset();
    return true;
}

void QuadManager::OnLostDevice() {}

void QuadManager::OnResetDevice() {}

void QuadManager::Unload()
{
    m_listed.Reset();
    // The beams stay allocated: a holder of this manager may still ask for one after the unload.
    for (uint16_t i = 0; m_pool && i < kBeamCapacity; ++i)
        m_pool[i].alive = false;
}

LightningBeam* QuadManager::GetBeam(uint16_t index) const
{
    return m_pool && index < kBeamCapacity ? &m_pool[index] : nullptr;
}

void QuadManager::AddBeam(const math::Vector3& from, const math::Vector3& to, int segments, float jitter, float width)
{
    if (!m_pool)
        return;
    // A beam that died but is still listed is not free yet: taking it would list it twice.
    uint16_t index = 0;
    while (index < kBeamCapacity && (m_pool[index].alive || m_listed.IsLive(index)))
        ++index;
    if (index == kBeamCapacity)
        return;
    const math::Vector3 eye = m_camera != nullptr ? m_camera->GetPosition() : math::Vector3();
    m_pool[index].Build(from, to, eye, jitter, width, segments);
    m_listed.Take(index);
}

void QuadManager::Update(float dt)
{
    for (uint16_t i = m_listed.First(); i != PoolIndexList::kNone;) {
        const uint16_t next = m_listed.Next(i);
        if (m_pool[i].alive)
            m_pool[i].Update(dt);
        else
            m_listed.Release(i, false);
        i = next;
    }
}

}  // namespace tessel
