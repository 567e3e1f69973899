/*
 * Collects shadow requests during a frame and draws them together. AddBlobShadow turns each
 * request into a batch of ground triangles with texture coordinates; Render copies the batches
 * into one dynamic vertex buffer, draws them and empties the list. Init has to come first, since
 * Load stores just the name, while the ground, device and effect are taken in Init. The flag
 * m_created is true only while both the vertex buffer and the layout exist, and without it new
 * requests are dropped at once.
 */
#include "core/Renderer/DirectX/DecalRenderer.h"

#include "core/Math/Intersection.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/CollisionGround.h"
#include "core/Renderer/DirectX/EffectPass.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Renderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace tessel {

namespace gfx = platform::gfx;

namespace {

// The vertex the decal effect reads: a position and a texture coordinate.
struct DecalVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(DecalVertex) == DecalRenderer::kVertexBytes, "decal vertices are 20 bytes");

}  // namespace

DecalRenderer::DecalRenderer() = default;

DecalRenderer::~DecalRenderer() = default;

bool DecalRenderer::Load(std::string name)
{
    SetName(name);
    return true;
}

ResourceManager& DecalRenderer::Resources() const
{
    return GetManager() != nullptr ? *GetManager() : Singleton<ResourceManager>::Instance();
}

// May be called again: the ground is replaced each time, but with an effect already held no
// further references are taken. The result is true even when the device objects could not be made;
// HasDeviceObjects tells that.
bool DecalRenderer::Init(const CollisionGround* ground)
{
    m_ground = ground;
    ResourceManager& resources = Resources();
    m_device = resources.GetDevice();
    // Only a renderer draws the shadows; without one there is nothing to acquire for them.
    if (m_device != nullptr && resources.GetRenderer() != nullptr && m_effect == nullptr) {
        m_effect = resources.Get<ShaderEffect>(kEffectName, false);
        m_texture = resources.Get<TextureFromFile>(kShadowTexture, true);
        // Given the shadow, the effect's pass binds it instead of blanking its texture unit.
        if (m_effect != nullptr)
            m_effect->SetMaterialTexture(0, m_texture);
    }
    if (!m_created)
        CreateDeviceObjects();
    return true;
}

void DecalRenderer::OnLostDevice()
{
    // Direct3D cannot reset a device while default-pool resources such as this buffer are alive,
    // so they go now, not at the reset.
    ReleaseDeviceObjects();
    m_pending.clear();
}

void DecalRenderer::OnResetDevice()
{
    CreateDeviceObjects();
}

void DecalRenderer::Unload()
{
    ReleaseDeviceObjects();
    m_pending.clear();
    m_ground = nullptr;
    ResourceManager& resources = Resources();
    resources.Release(m_effect);
    resources.Release(m_texture);
    m_effect = nullptr;
    m_texture = nullptr;
}

bool DecalRenderer::CreateDeviceObjects()
{
    if (m_device == nullptr)
        return false;
    gfx::Result result = gfx::Result::Ok;
    m_vertexBuffer = m_device->CreateVertexBuffer(kMaxTriangles * 3 * kVertexBytes,
                                                  gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0,
                                                  gfx::Pool::Default, &result);
    // The offsets mirror DecalVertex: three 4-byte floats put the texture coordinate at byte 12.
    m_layout = gfx::VertexLayout::FromElements(
        {{0, 0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
         {0, 12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0}});
    // Success is judged by the two pointers, not by result; with either one missing, AddBlobShadow
    // takes no requests and Render does not draw.
    m_created = m_vertexBuffer != nullptr && m_layout != nullptr;
    return m_created;
}

void DecalRenderer::ReleaseDeviceObjects()
{
    m_vertexBuffer.reset();
    m_layout.reset();
    m_created = false;
}

void DecalRenderer::AddBlobShadow(const math::Vector3& centre, float radius, int /*flag*/)
{
    if (!m_created)
        return;
    m_pending.emplace_back();
    DecalBatch& batch = m_pending.back();
    batch.centre = centre;
    batch.radius = radius;
    const math::TriangleTreeNode* root = m_ground != nullptr ? m_ground->GetTriangleTree() : nullptr;
    m_query.ClearResults();
    m_query.SetSphere(math::Sphere(centre, radius));
    m_query.Query(root, math::TriangleTree::QUERY_SPHERE);
    for (const math::Triangle& t : m_query.GetResults()) {
        DecalTriangle triangle;
        triangle.corners[0] = t.a;
        triangle.corners[1] = t.b;
        triangle.corners[2] = t.c;
        batch.triangles.push_back(triangle);
    }
    FilterToBox(batch);
    for (DecalTriangle& triangle : batch.triangles)
        ComputeDecalUV(triangle, centre, radius);
}

void DecalRenderer::FilterToBox(DecalBatch& batch) const
{
    // The test compares bounding boxes, not exact shapes. With centre x 10 and radius 2 the cube
    // spans 8 to 12 in x, so a triangle from x 13 to 15 is dropped, while a large one from 0 to 30
    // can stay although its corners lie outside.
    const math::Vector3 reach(batch.radius, batch.radius, batch.radius);
    const math::Vector3 boxMin = batch.centre - reach, boxMax = batch.centre + reach;
    auto outside = [&](const DecalTriangle& t) {
        math::Vector3 low = t.corners[0], high = t.corners[0];
        for (const math::Vector3& c : t.corners) {
            low = math::Vector3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
            high = math::Vector3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
        }
        return !math::BoxesOverlap(low, high, boxMin, boxMax);
    };
    batch.triangles.erase(std::remove_if(batch.triangles.begin(), batch.triangles.end(), outside),
                          batch.triangles.end());
}

void DecalRenderer::ComputeDecalUV(DecalTriangle& triangle, const math::Vector3& centre, float radius)
{
    // Height plays no part, so the texture is projected straight down. With centre x 10, z 20 and
    // radius 2, a corner at x 12, z 22 gets u = 0.5 + 1 * 0.5 = 1 and v = 0.5 - 1 * 0.5 = 0; a
    // corner at x 14 gets u 1.5, outside the texture's range. The radius is a divisor and must not
    // be zero.
    for (int i = 0; i < 3; ++i) {
        triangle.u[i] = 0.5f + (triangle.corners[i].x - centre.x) / radius * 0.5f;
        triangle.v[i] = 0.5f + (centre.z - triangle.corners[i].z) / radius * 0.5f;
    }
}

void DecalRenderer::FillBuffer()
{
    m_triangleCount = 0;
    // Blob shadows all carry key 0: a stable sort keeps them in the order they were asked for.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const DecalBatch& a, const DecalBatch& b) { return a.sortKey < b.sortKey; });
    if (!m_vertexBuffer)
        return;
    auto* out = static_cast<DecalVertex*>(m_vertexBuffer->Lock(0, 0, gfx::LockFlag::Discard));
    if (out == nullptr)
        return;
    for (const DecalBatch& batch : m_pending) {
        // The break below leaves only this loop; once the buffer is full, each later batch stops
        // at its first triangle.
        for (const DecalTriangle& triangle : batch.triangles) {
            // The buffer holds a frame's worth; what does not fit is left out rather than written past it.
            if (m_triangleCount == kMaxTriangles)
                break;
            for (int i = 0; i < 3; ++i) {
                const math::Vector3& p = triangle.corners[i];
                *out++ = DecalVertex{p.x, p.y, p.z, triangle.u[i], triangle.v[i]};
            }
            ++m_triangleCount;
        }
    }
    m_vertexBuffer->Unlock();
}

bool DecalRenderer::Render()
{
    FillBuffer();
    // Without the effect there is nothing to draw the shadows with.
    if (m_created && m_effect != nullptr && m_effect->GetEffect() != nullptr)
        Draw();
    // Cleared even when nothing was drawn, or requests would pile up from frame to frame.
    m_pending.clear();
    m_triangleCount = 0;
    return true;
}

void DecalRenderer::Draw()
{
    // The world has to be set before BeginFirstPass, which passes the object values on to the
    // effect.
    if (Renderer* renderer = Resources().GetRenderer())
        renderer->SetWorld(math::Matrix4());
    m_device->SetVertexLayout(m_layout);
    if (!BeginFirstPass(*m_effect))
        return;
    if (m_triangleCount > 0) {
        m_device->SetStreamSource(0, m_vertexBuffer.get(), 0, kVertexBytes);
        m_device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, m_triangleCount);
    }
    EndFirstPass(*m_effect);
}

}  // namespace tessel
