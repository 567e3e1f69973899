#pragma once
// Every particle effect of the game: the definitions read from the effects script, a fixed pool of emitters
// and one of particles, their update and collision with the ground, and their drawing. Beams come from the
// QuadManager it holds. A resource: the renderer acquires it and hands it the scene; the game world spawns
// emitters and beams through it and updates it once a frame. It runs without a device (the server), simulating
// everything and drawing nothing.
//
// Emitters are handed out by pointer and never deleted by their users (see ParticleEmitter). When the pool is
// exhausted, or there is no definition at all, a spawn returns a stand-in emitter that is already dead with a
// ground hit recorded: a caller can always dereference the result, and one that waits for its effect to end or
// to hit something sees it at once. The stand-in is never updated, drawn or put in the scene.
#include "core/Math/TriangleTree.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/DirectX/DynamicBatch.h"
#include "core/Renderer/Particle.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystem.h"
#include "core/Renderer/PoolIndexList.h"
#include "core/Resource.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace gfx {
class Device;
class VertexBuffer;
class VertexLayout;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class CollisionGround;
class QuadManager;
class Renderer;
class ResourceManager;
class Scene;
class ShaderEffect;
class TextureFromFile;

class ParticleSystemManager : public Resource {
public:
    static constexpr uint16_t kParticleCapacity = 5000;
    static constexpr uint16_t kEmitterCapacity = 150;
    static constexpr uint32_t kBatchSize = 500;
    static constexpr uint32_t kVertexBytes = 44;
    static constexpr uint32_t kVerticesPerParticle = 6;
    static constexpr const char* kEffectName = "ParticleBillboard";
    static constexpr const char* kEffectsFolder = "../../Media/Effects/";
    static constexpr const char* kEffectsScript = "../../Media/Effects/Effects.lua";

    ParticleSystemManager();
    ~ParticleSystemManager() override;
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // Keeps the name only.
    bool Load(std::string name) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    // Ends every emitter and particle and drops the definitions; the pools stay (holders may still point into
    // them) and a later Init fills them again.
    void Unload() override;

    // Once: reads the effects script and every definition it lists, fills the pools and acquires the beams;
    // with a device it also takes the atlas, the effect "ParticleBillboard" and its vertex buffer. A missing
    // script or a broken definition is reported; a definition that cannot be read is replaced by definition 0.
    // The renderer may be null (nothing is drawn then).
    void Init(Renderer* renderer);
    bool IsInitialised() const { return m_initialised; }

    void SetScene(Scene* scene) { m_scene = scene; }
    Scene* GetScene() const { return m_scene; }
    // The ground emitters collide with: the one given here, else the terrain of the scene at the time.
    void SetGround(const CollisionGround* ground) { m_ground = ground; }
    const CollisionGround* GetGround() const;

    // An emitter of definition `systemIndex` (definition 0 for an index outside the definitions) at *position,
    // moving along *direction; with the follow flags set it tracks the pointed-at position or velocity (which
    // the caller keeps alive, or stops following by retiring the emitter). Never null.
    ParticleEmitter* SpawnEmitter(int systemIndex, const math::Vector3* position, const math::Vector3* direction,
                                  bool followPosition, bool followDirection);
    // A lightning beam from *from to *to (nothing for a null point or a full pool).
    void AddBeam(const math::Vector3* from, const math::Vector3* to, int segments, float jitter, float width);
    // Updates the live emitters (taking back the dead ones), the beams, and, when asked, the particles.
    void Update(float dt, bool updateParticles);
    // Draws every live particle as a camera-facing quad with the atlas, in batches, then the beams. Nothing
    // without a device, its buffer or the effect.
    void Render();
    // The six vertices of a particle's quad: two triangles, corners (1, 1), (-1, 1), (-1, -1) and (1, 1),
    // (-1, -1), (1, -1).
    static void WriteParticleQuad(uint8_t* destination, const Particle& particle);

    // Tests the emitter's swept capsule against the ground; on a contact it stops there, records a ground hit
    // (-1) and the result is true.
    bool CollideEmitter(ParticleEmitter& emitter, float dt);
    // Starts the emitter's emit count of particles in its shape, reusing the oldest live ones when none is free.
    void EmitParticles(const ParticleEmitter& emitter);

    // What there is.
    size_t DefinitionCount() const { return m_definitions.size(); }
    const ParticleSystem* GetDefinition(size_t index) const;
    int GetNumberOfSystems() const { return m_numberOfSystems; }
    const std::string& GetTextureName() const { return m_textureName; }
    const PoolIndexList& LiveEmitters() const { return m_emitterSlots; }
    const PoolIndexList& LiveParticles() const { return m_particleSlots; }
    ParticleEmitter& GetEmitter(uint16_t index) { return m_emitters[index]; }
    const Particle& GetParticle(uint16_t index) const { return m_particles[index]; }
    int LiveEmitterCount() const;
    QuadManager* GetBeams() const { return m_beams; }
    ShaderEffect* GetEffect() const { return m_effect; }
    TextureFromFile* GetTexture() const { return m_texture; }
    bool HasDeviceObjects() const { return m_created; }
    uint32_t GetWriteOffset() const { return m_batch.WriteOffset(); }
    bool IsStandIn(const ParticleEmitter* emitter) const { return emitter == &m_standIn; }

    // A record of the systems asked for, in order, kept only while recording is on (tests and diagnostics).
    void RecordSpawns(bool on) { m_recordSpawns = on; }
    const std::vector<int>& SpawnedSystems() const { return m_spawned; }
    int UpdateCount() const { return m_updates; }

private:
    void LoadDefinitions();
    void LoadDefinition(const std::string& file);
    void UseDefinitionZeroFor(size_t index, const std::string& why);
    void ResetPools();
    void UpdateEmitters(float dt);
    void UpdateParticles(float dt);
    ParticleEmitter* StandIn(const math::Vector3* position);
    // The resource manager that made this one, else the program's.
    ResourceManager& Resources() const;
    platform::gfx::Device* GetDevice() const;
    void AcquireDrawing();
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();
    // The state, the effect and its pass the particles are drawn with.
    bool BeginRender(platform::gfx::Device& device);

    Renderer* m_renderer = nullptr;
    Scene* m_scene = nullptr;
    const CollisionGround* m_ground = nullptr;
    QuadManager* m_beams = nullptr;
    std::string m_textureName;
    std::vector<std::unique_ptr<ParticleSystem>> m_definitions;
    int m_numberOfSystems = 0;
    bool m_initialised = false;

    std::unique_ptr<Particle[]> m_particles;
    PoolIndexList m_particleSlots{kParticleCapacity};
    std::unique_ptr<ParticleEmitter[]> m_emitters;
    PoolIndexList m_emitterSlots{kEmitterCapacity};
    ParticleEmitter m_standIn;
    math::TriangleTree m_groundQuery;

    TextureFromFile* m_texture = nullptr;
    ShaderEffect* m_effect = nullptr;
    std::unique_ptr<platform::gfx::VertexBuffer> m_vertexBuffer;
    std::shared_ptr<const platform::gfx::VertexLayout> m_layout;
    DynamicBatch m_batch{kParticleCapacity, kBatchSize, kVertexBytes * kVerticesPerParticle, kVerticesPerParticle};
    bool m_created = false;

    bool m_recordSpawns = false;
    std::vector<int> m_spawned;
    int m_updates = 0;
};

}  // namespace tessel
