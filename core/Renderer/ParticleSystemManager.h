#pragma once
// The pool of particle emitters and beams. This form keeps every emitter it hands out alive
// until it is destroyed (so a holder's pointer never dangles) and records what was asked of it;
// particle definitions and drawing come with the effects script.
#include "core/Math/Vector3.h"

#include <memory>
#include <vector>

namespace tessel {

class ParticleEmitter;
class Scene;

class ParticleSystemManager {
public:
    struct BeamRequest {
        math::Vector3 from, to;
        int segments;
        float jitter, width;
    };

    ParticleSystemManager();
    ~ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // The scene the emitters are added to (may be null).
    void SetScene(Scene* scene) { m_scene = scene; }

    // A new emitter of that definition at the position, moving along the direction; with the
    // follow flags set it tracks the pointed-at position or velocity from then on.
    ParticleEmitter* SpawnEmitter(int systemIndex, const math::Vector3* position, const math::Vector3* direction,
                                  bool followPosition, bool followDirection);
    // Ages and moves the live emitters; dead ones leave the scene.
    void Update(float dt, bool updateParticles);
    void AddBeam(const math::Vector3* from, const math::Vector3* to, int segments, float jitter, float width);

    // What was asked so far, in order (for tests and diagnostics).
    const std::vector<int>& SpawnedSystems() const { return m_spawned; }
    const std::vector<BeamRequest>& Beams() const { return m_beams; }
    int UpdateCount() const { return m_updates; }
    int LiveEmitterCount() const;

private:
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<ParticleEmitter>> m_emitters;
    std::vector<int> m_spawned;
    std::vector<BeamRequest> m_beams;
    int m_updates = 0;
};

}  // namespace tessel
