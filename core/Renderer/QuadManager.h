#pragma once
// The beams of the game: a fixed pool of lightning beams, the list of those started (in the order they were
// asked for), their update, and their drawing as camera-facing quads.
// A resource, shared by the name "QuadManager"; the particle system acquires it and forwards beam requests.
#include "core/Math/Transform.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/DirectX/DynamicBatch.h"
#include "core/Renderer/LightningBeam.h"
#include "core/Renderer/PoolIndexList.h"
#include "core/Resource.h"

#include <memory>

namespace platform {
namespace gfx {
class Device;
class VertexBuffer;
class VertexLayout;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class Renderer;
class ResourceManager;
class ShaderEffect;
class TextureFromFile;

class QuadManager : public Resource {
public:
    static constexpr uint16_t kBeamCapacity = 100;
    static constexpr uint32_t kQuadCapacity = 1500;
    static constexpr uint32_t kBatchSize = 250;
    static constexpr uint32_t kVertexBytes = 24;
    static constexpr uint32_t kVerticesPerQuad = 6;
    static constexpr const char* kEffectName = "LightningBeam";

    QuadManager();
    ~QuadManager() override;

    // Makes the pool, and with a device the effect "LightningBeam" and the vertex buffer.
    bool Load(std::string name) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void Unload() override;

    // The camera the beams face: the one given here, else the renderer's; without either, the origin.
    void SetCamera(const math::Transform* camera) { m_camera = camera; }
    // The texture the beams take their band from (the particle atlas; its row 0, column 1).
    void SetAtlas(TextureFromFile* atlas);

    // Starts a beam in the lowest pool slot that is neither alive nor still listed; with none free the request
    // is dropped.
    void AddBeam(const math::Vector3& from, const math::Vector3& to, int segments, float jitter, float width);
    // Updates the listed beams that are alive and takes the dead ones off the list.
    void Update(float dt);
    // Draws every listed beam's quads in batches, added onto the picture. Nothing without a device, its buffer or
    // the effect.
    void Render();
    // A quad's six vertices: corners c0 c1 c2 and c0 c2 c3 over the atlas cell of the band.
    static void WriteQuad(uint8_t* destination, const BeamQuad& quad, const ColorRGBA& colour);

    // The listed beams, oldest request first: for (i = FirstListed(); i != PoolIndexList::kNone; i = NextListed(i)).
    uint16_t FirstListed() const { return m_listed.First(); }
    uint16_t NextListed(uint16_t index) const { return m_listed.Next(index); }
    uint16_t ListedCount() const { return m_listed.LiveCount(); }
    // Null before Load and after Unload, or for an index outside the pool.
    LightningBeam* GetBeam(uint16_t index) const;
    ShaderEffect* GetEffect() const { return m_effect; }
    bool HasDeviceObjects() const { return m_vertexBuffer != nullptr && m_layout != nullptr; }
    uint32_t GetWriteOffset() const { return m_batch.WriteOffset(); }

private:
    ResourceManager& Resources() const;
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();
    bool BeginRender(platform::gfx::Device& device);

    Renderer* m_renderer = nullptr;
    const math::Transform* m_camera = nullptr;
    ShaderEffect* m_effect = nullptr;
    TextureFromFile* m_atlas = nullptr;
    std::unique_ptr<platform::gfx::VertexBuffer> m_vertexBuffer;
    std::shared_ptr<const platform::gfx::VertexLayout> m_layout;
    DynamicBatch m_batch{kQuadCapacity, kBatchSize, kVertexBytes * kVerticesPerQuad, kVerticesPerQuad};
    std::unique_ptr<LightningBeam[]> m_pool;
    PoolIndexList m_listed{kBeamCapacity};
};

}  // namespace tessel
