#pragma once
// The beams of the game: a fixed pool of lightning beams, the list of those started (in the order they were
// asked for), their update, and their drawing as camera-facing quads.
// A resource, shared by the name "QuadManager"; the particle system acquires it and forwards beam requests.
#include "core/Math/Transform.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/LightningBeam.h"
#include "core/Renderer/PoolIndexList.h"
#include "core/Resource.h"

#include <memory>

namespace tessel {

class QuadManager : public Resource {
public:
    static constexpr uint16_t kBeamCapacity = 100;
    static constexpr uint32_t kQuadCapacity = 1500;
    static constexpr uint32_t kBatchSize = 250;

    QuadManager();
    ~QuadManager() override;

    // Makes the pool (and the device objects when there is a device).
    bool Load(std::string name) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void Unload() override;

    // The camera the beams face; without one they face the origin.
    void SetCamera(const math::Transform* camera) { m_camera = camera; }

    // Starts a beam in the lowest pool slot that is neither alive nor still listed; with none free the request
    // is dropped.
    void AddBeam(const math::Vector3& from, const math::Vector3& to, int segments, float jitter, float width);
    // Updates the listed beams that are alive and takes the dead ones off the list.
    void Update(float dt);

    // The listed beams, oldest request first: for (i = FirstListed(); i != PoolIndexList::kNone; i = NextListed(i)).
    uint16_t FirstListed() const { return m_listed.First(); }
    uint16_t NextListed(uint16_t index) const { return m_listed.Next(index); }
    uint16_t ListedCount() const { return m_listed.LiveCount(); }
    // Null before Load and after Unload, or for an index outside the pool.
    LightningBeam* GetBeam(uint16_t index) const;

private:
    const math::Transform* m_camera = nullptr;
    std::unique_ptr<LightningBeam[]> m_pool;
    PoolIndexList m_listed{kBeamCapacity};
};

}  // namespace tessel
