/*
 * Builds the sky dome's vertex buffer and draws it strip by strip. Init checks and stores the
 * sizes, then goes through OnResetDevice, so the first build and a rebuild after a lost device
 * share one path: create the buffer, then Fill it. m_wanted tells a reset whether there is a dome
 * to make. Fill and Draw must agree on the layout, one ring after another, because Draw finds each
 * strip by its offset alone.
 */
#include "core/Renderer/SkyDome.h"

#include "platform/gfx/Device.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tessel {

namespace {

namespace gfx = platform::gfx;

constexpr float kTwoPi = 6.2831855f;
constexpr float kThreeQuarterPi = 2.3561945f;  // 135 degrees from the zenith

// NaN is tested first because it fails both comparisons below and would come back unchanged.
float Finite(float value)
{
    if (std::isnan(value))
        return 0.0f;
    return value > FLT_MAX ? FLT_MAX : value < -FLT_MAX ? -FLT_MAX : value;
}

bool Positive(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

SkyDome::SkyDome() = default;
SkyDome::~SkyDome() = default;

bool SkyDome::Load(std::string name)
{
    SetName(name);
    return true;
}

bool SkyDome::Init(float radiusHoriz, float radiusUp, int thetaSides, int phiSides)
{
    // The old buffer goes before the checks, so a refused Init leaves no earlier dome to draw, and
    // with m_wanted false a reset makes none.
    Unload();
    m_wanted = false;
    if (thetaSides < kMinThetaSides || phiSides < kMinPhiSides || thetaSides > kMaxSides || phiSides > kMaxSides ||
        !Positive(radiusHoriz) || !Positive(radiusUp)) {
        std::fprintf(stderr,
                     "SkyDome: no sky for ThetaSides %d, PhiSides %d, RadiusHoriz %g, RadiusUp %g (sides from %d and "
                     "%d up to %d, radii above 0)\n",
                     thetaSides, phiSides, static_cast<double>(radiusHoriz), static_cast<double>(radiusUp),
                     kMinThetaSides, kMinPhiSides, kMaxSides);
        return false;
    }
    m_radiusHoriz = radiusHoriz;
    m_radiusUp = radiusUp;
    m_thetaSides = thetaSides;
    m_phiSides = phiSides;
    m_device = GetDevice();
    if (m_device == nullptr) {
        std::fprintf(stderr, "SkyDome: no graphics device to build the sky on\n");
        return false;
    }
    // Set before the build: if the buffer cannot be made or filled, Init returns false, but the
    // next OnResetDevice tries again.
    m_wanted = true;
    OnResetDevice();
    return m_vertexBuffer != nullptr;
}

uint32_t SkyDome::GetVertexCount() const
{
    // Neighbouring strips share no vertices: 3 theta sides and 1 phi side give 3 * 2 * 2 = 12.
    return static_cast<uint32_t>(m_thetaSides) * static_cast<uint32_t>(m_phiSides + 1) * 2u;
}

void SkyDome::OnLostDevice()
{
    Unload();
}

void SkyDome::OnResetDevice()
{
    if (!m_wanted || m_device == nullptr || m_vertexBuffer != nullptr)
        return;
    m_vertexBuffer =
        m_device->CreateVertexBuffer(GetVertexCount() * kVertexStride, gfx::Usage::WriteOnly, kVertexFvf,
                                     gfx::Pool::Default);
    // A buffer that could not be filled is dropped, so Draw refuses instead of sending unwritten
    // vertices.
    if (m_vertexBuffer != nullptr && !Fill())
        m_vertexBuffer.reset();
}

void SkyDome::Unload()
{
    m_vertexBuffer.reset();
}

bool SkyDome::IsDeviceReady() const
{
    return !m_wanted || m_vertexBuffer != nullptr;
}

bool SkyDome::Fill()
{
    auto* out = static_cast<float*>(m_vertexBuffer->Lock(0, 0, gfx::LockFlag::None));
    if (out == nullptr)
        return false;
    const float sides = static_cast<float>(m_thetaSides);
    for (int ring = 0; ring < m_thetaSides; ++ring) {
        const float azimuths[2] = {kTwoPi * static_cast<float>(ring) / sides,
                                   kTwoPi * static_cast<float>(ring + 1) / sides};
        for (int j = 0; j <= m_phiSides; ++j) {
            const float phi = static_cast<float>(j) / static_cast<float>(m_phiSides) * kThreeQuarterPi;
            for (float azimuth : azimuths) {
                const float x = m_radiusHoriz * std::sin(phi) * std::cos(azimuth);
                const float y = m_radiusUp * std::cos(phi);
                const float z = m_radiusHoriz * std::sin(phi) * std::sin(azimuth);
                const float length = std::sqrt(x * x + y * y + z * z);
                const float ny = length > 0.0f ? y / length : 0.0f;
                // At the zenith ny is 1, so u is 1 and v about 0.05 * 190000 = 9500. Towards the
                // horizon ny nears 0 and u grows without bound; it is clamped first so that v
                // starts from a finite number, though v can still overflow and needs its own
                // clamp.
                const float u = Finite(1.0f / std::pow(ny, 5.0f));
                const float v = Finite((1.05f - u) * 190000.0f);
                const float fields[8] = {x, y, z, 0.0f, 0.0f, 0.0f, u, v};
                std::memcpy(out, fields, sizeof fields);
                out += 8;
            }
        }
    }
    return gfx::Succeeded(m_vertexBuffer->Unlock());
}

gfx::Result SkyDome::Draw()
{
    if (m_device == nullptr || m_vertexBuffer == nullptr)
        return gfx::Result::InvalidCall;
    m_device->SetFvf(kVertexFvf);
    const gfx::Result bound = m_device->SetStreamSource(0, m_vertexBuffer.get(), 0, kVertexStride);
    if (!gfx::Succeeded(bound))
        return bound;
    // A strip of n vertices makes n - 2 triangles: 4 phi sides give 10 vertices and 8 triangles,
    // and ring 2 starts at vertex 20.
    const uint32_t ringVertices = 2u * static_cast<uint32_t>(m_phiSides) + 2u;
    for (int ring = 0; ring < m_thetaSides; ++ring) {
        const gfx::Result drawn = m_device->DrawPrimitive(gfx::PrimitiveType::TriangleStrip,
                                                          static_cast<uint32_t>(ring) * ringVertices,
                                                          2u * static_cast<uint32_t>(m_phiSides));
        if (!gfx::Succeeded(drawn))
            return drawn;
    }
    return gfx::Result::Ok;
}

}  // namespace tessel
