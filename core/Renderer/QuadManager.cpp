/*
 * Starts lightning beams from a fixed pool, updates them, and streams their quads into a dynamic
 * vertex buffer. Load must come first, since it makes the pool; AddBeam then builds a beam and
 * lists it, Update advances the list, and Render walks it in the same order. A beam has two states
 * that end at different times: its own alive flag, and its place on m_listed, which it keeps until
 * an Update finds it dead. Without a device, beams are still started and updated but not drawn.
 */
#include "core/Renderer/QuadManager.h"

#include "core/Math/Camera.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/DirectX/EffectPass.h"
#include "core/Renderer/DirectX/EffectVertices.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/ParticleRandom.h"
#include "core/Renderer/Renderer.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexBuffer.h"

namespace tessel {

namespace gfx = platform::gfx;

QuadManager::QuadManager() = default;

QuadManager::~QuadManager() = default;

ResourceManager& QuadManager::Resources() const
{
    return GetManager() != nullptr ? *GetManager() : Singleton<ResourceManager>::Instance();
}

bool QuadManager::Load(std::string name)
{
    SetName(name);
    // A second Load keeps the existing pool, so pointers from GetBeam stay valid, while the list
    // starts empty.
    if (!m_pool)
        m_pool.reset(new LightningBeam[kBeamCapacity]);
    m_listed.Reset();
    ResourceManager& resources = Resources();
    m_renderer = resources.GetRenderer();
    if (resources.GetDevice() != nullptr && m_effect == nullptr) {
        m_effect = resources.Get<ShaderEffect>(kEffectName, false);
        // An atlas set before the effect existed was only remembered, so it is handed over now.
        SetAtlas(m_atlas);
    }
    CreateDeviceObjects();
    return true;
}

void QuadManager::SetAtlas(TextureFromFile* atlas)
{
    m_atlas = atlas;
    // The effect binds its texture parameter in every pass: given the atlas, it cannot blank the unit instead.
    if (m_effect != nullptr)
        m_effect->SetMaterialTexture(0, atlas);
}

void QuadManager::CreateDeviceObjects()
{
    gfx::Device* device = Resources().GetDevice();
    if (device == nullptr)
        return;
    // Room for 1500 quads of 6 vertices at 24 bytes each, 216,000 bytes. A default-pool buffer
    // must be released before a Direct3D device reset, hence the release in OnLostDevice and the
    // new buffer in OnResetDevice.
    m_vertexBuffer = device->CreateVertexBuffer(kQuadCapacity * kVertexBytes * kVerticesPerQuad,
                                                gfx::Usage::Dynamic | gfx::Usage::WriteOnly, 0, gfx::Pool::Default);
    m_layout = QuadVertexLayout();
}

void QuadManager::ReleaseDeviceObjects()
{
    m_vertexBuffer.reset();
    m_layout.reset();
}

void QuadManager::OnLostDevice()
{
    ReleaseDeviceObjects();
}

void QuadManager::OnResetDevice()
{
    if (HasDeviceObjects())
        OnLostDevice();
    CreateDeviceObjects();
}

void QuadManager::Unload()
{
    ReleaseDeviceObjects();
    Resources().Release(m_effect);
    m_effect = nullptr;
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
    // With slot 0 alive, slot 1 dead but listed and slot 2 neither, the scan stops at 2.
    while (index < kBeamCapacity && (m_pool[index].alive || m_listed.IsLive(index)))
        ++index;
    if (index == kBeamCapacity)
        return;
    const math::Transform* camera = m_camera;
    if (camera == nullptr && m_renderer != nullptr)
        camera = m_renderer->GetCamera();
    // The eye is handed over once, when the beam is built; later updates pass it only the time
    // step.
    const math::Vector3 eye = camera != nullptr ? camera->GetPosition() : math::Vector3();
    m_pool[index].Build(from, to, eye, jitter, width, segments);
    m_listed.Take(index);
}

void QuadManager::Update(float dt)
{
    for (uint16_t i = m_listed.First(); i != PoolIndexList::kNone;) {
        // Read before the slot can be released, because Release resets its link to kNone and the
        // walk would stop there.
        const uint16_t next = m_listed.Next(i);
        if (m_pool[i].alive)
            m_pool[i].Update(dt);
        else
            m_listed.Release(i, false);
        i = next;
    }
}

void QuadManager::Render()
{
    gfx::Device* device = m_renderer != nullptr ? m_renderer->GetDevice() : nullptr;
    // BeginRender is tested last because it uses m_renderer, which a non-null device proves is
    // set.
    if (device == nullptr || !HasDeviceObjects() || !BeginRender(*device))
        return;
    m_batch.Begin(*device, m_vertexBuffer.get());
    bool room = true;
    // A beam that died this frame is still listed, and drawn once more.
    for (uint16_t i = m_listed.First(); room && i != PoolIndexList::kNone; i = m_listed.Next(i)) {
        for (const BeamQuad& quad : m_pool[i].quads) {
            uint8_t* destination = m_batch.Next();
            // A null destination means the batch takes no more quads. The flag then ends the outer
            // loop too, so the remaining beams are skipped for this frame, while End and
            // EndFirstPass still run.
            room = destination != nullptr;
            if (!room)
                break;
            WriteQuad(destination, quad, m_pool[i].colour);
        }
    }
    m_batch.End();
    EndFirstPass(*m_effect);
}

bool QuadManager::BeginRender(gfx::Device& device)
{
    if (m_effect == nullptr || m_effect->GetEffect() == nullptr)
        return false;
    m_renderer->SetWorld(math::Matrix4());
    device.SetVertexLayout(m_layout);
    device.SetStreamSource(0, m_vertexBuffer.get(), 0, kVertexBytes);
    return BeginFirstPass(*m_effect);
}

void QuadManager::WriteQuad(uint8_t* destination, const BeamQuad& quad, const ColorRGBA& colour)
{
    const uint32_t packed = ColorToD3D(colour);
    // u runs across the band over the atlas cell at row 0, column 1; v along the segment.
    const struct {
        const math::Vector3& corner;
        float u, v;
    } vertices[kVerticesPerQuad] = {{quad.c0, 0.5f, 0.0f},  {quad.c1, 0.25f, 0.0f}, {quad.c2, 0.25f, 0.25f},
                                    {quad.c0, 0.5f, 0.0f},  {quad.c2, 0.25f, 0.25f}, {quad.c3, 0.5f, 0.25f}};
    // The six vertices fill 144 bytes at the destination, the size of one batch element.
    auto* out = reinterpret_cast<QuadVertex*>(destination);
    for (const auto& v : vertices)
        *out++ = QuadVertex{v.corner.x, v.corner.y, v.corner.z, v.u, v.v, packed};
}

}  // namespace tessel
