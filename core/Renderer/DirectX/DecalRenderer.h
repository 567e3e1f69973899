#pragma once
// Patches of texture laid onto the ground: the blob shadow under every node that casts one. Each request cuts
// the ground triangles around its point out of the ground's triangle tree and maps a round texture onto a
// square of twice its radius; at the end of the scene pass all of a frame's requests are drawn in one call with
// the effect "DecalShader". A resource the scene acquires (under "Unique namerszdgj") when it gets a terrain.
#include "core/Math/TriangleTree.h"
#include "core/Math/Vector3.h"
#include "core/Renderer/DirectX/DecalTriangle.h"
#include "core/Resource.h"
#include "platform/gfx/VertexLayout.h"

#include <memory>
#include <vector>

namespace platform {
namespace gfx {
class Device;
class VertexBuffer;
}  // namespace gfx
}  // namespace platform

namespace tessel {

class CollisionGround;
class ResourceManager;
class ShaderEffect;
class TextureFromFile;

class DecalRenderer : public Resource {
public:
    static constexpr const char* kResourceName = "Unique namerszdgj";
    static constexpr uint32_t kMaxTriangles = 10000;
    static constexpr uint32_t kVertexBytes = 20;
    static constexpr const char* kEffectName = "DecalShader";
    static constexpr const char* kShadowTexture = "Effects/blobshadow.dds";

    DecalRenderer();
    ~DecalRenderer() override;

    bool Load(std::string name) override;
    // Loss drops the device objects (and what was asked for this frame); reset makes them again.
    void OnLostDevice() override;
    void OnResetDevice() override;
    void Unload() override;

    // Keeps the ground, and with a device takes the effect, the shadow texture and makes the device objects;
    // true.
    bool Init(const CollisionGround* ground);

    // Asks for a round shadow of the radius on the ground around the point (the node's foot). Nothing while
    // there are no device objects (a lost device, or no device at all).
    void AddBlobShadow(const math::Vector3& centre, float radius, int flag = 1);
    // Writes the frame's requests into the buffer and draws them; the requests are gone afterwards. True.
    bool Render();

    // The texture coordinates of a triangle's corners for a decal of that radius around the centre: u grows
    // along +x and v along -z, the square of side 2r mapping onto 0..1.
    static void ComputeDecalUV(DecalTriangle& triangle, const math::Vector3& centre, float radius);

    const std::vector<DecalBatch>& GetPendingBatches() const { return m_pending; }
    // The triangles of the frame being drawn: counted while Render fills the buffer, 0 again once it has drawn.
    uint32_t GetTriangleCount() const { return m_triangleCount; }
    bool HasDeviceObjects() const { return m_created; }
    ShaderEffect* GetEffect() const { return m_effect; }

private:
    bool CreateDeviceObjects();
    void ReleaseDeviceObjects();
    // Keeps the collected triangles whose bounds meet the cube around the centre.
    void FilterToBox(DecalBatch& batch) const;
    void FillBuffer();
    void Draw();
    ResourceManager& Resources() const;

    bool m_created = false;
    uint32_t m_triangleCount = 0;
    platform::gfx::Device* m_device = nullptr;
    ShaderEffect* m_effect = nullptr;
    TextureFromFile* m_texture = nullptr;
    std::unique_ptr<platform::gfx::VertexBuffer> m_vertexBuffer;
    std::shared_ptr<const platform::gfx::VertexLayout> m_layout;
    std::vector<DecalBatch> m_pending;
    const CollisionGround* m_ground = nullptr;
    math::TriangleTree m_query;
};

}  // namespace tessel
