#pragma once
// The geometry of a level's sky: a dome of ThetaSides strips around the zenith, each of PhiSides + 1 vertex
// pairs from the zenith down to 45 degrees below the horizon, RadiusHoriz across and RadiusUp high. One
// resource ("skyDome") serves every level: each level's environment sets it up again with its own values.
// Its vertex buffer lives in the default pool, so a lost device takes it and a reset makes and fills it anew.
//
// Vertex (position, normal, one texture coordinate; 32 bytes): the normal is zero; u = 1 / n.y^5 and
// v = (1.05 - u) * 190000 for the position's direction n (kept finite where the horizon makes them overflow).
#include "core/Resource.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/VertexBuffer.h"

#include <cstdint>
#include <memory>

namespace tessel {

class SkyDome : public Resource {
public:
    static constexpr uint32_t kVertexFvf = 0x112;
    static constexpr uint32_t kVertexStride = 32;
    static constexpr const char* kResourceName = "skyDome";
    // The fewest sides that make a dome, and the most a level may ask for.
    static constexpr int kMinThetaSides = 3;
    static constexpr int kMinPhiSides = 1;
    static constexpr int kMaxSides = 512;

    SkyDome();
    ~SkyDome() override;

    // Stores the four values and builds the dome on the device of the manager's renderer. False, with the
    // values on standard error and no geometry, for fewer than 3 theta sides or 1 phi side, more than 512 of
    // either, a radius that is not a positive number, or no device.
    bool Init(float radiusHoriz, float radiusUp, int thetaSides, int phiSides);

    // Nothing to read: the dome is made by Init.
    bool Load(std::string name) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    // Lets the vertex buffer go; the values stay for a reset.
    void Unload() override;
    bool IsDeviceReady() const override;

    // One triangle strip per ring, with the dome's buffer on stream 0; the first failing call's result, else Ok.
    platform::gfx::Result Draw();

    uint32_t GetVertexCount() const;
    const platform::gfx::VertexBuffer* GetVertexBuffer() const { return m_vertexBuffer.get(); }
    float GetRadiusHoriz() const { return m_radiusHoriz; }
    float GetRadiusUp() const { return m_radiusUp; }
    int GetThetaSides() const { return m_thetaSides; }
    int GetPhiSides() const { return m_phiSides; }

private:
    bool Fill();

    std::unique_ptr<platform::gfx::VertexBuffer> m_vertexBuffer;
    platform::gfx::Device* m_device = nullptr;
    float m_radiusHoriz = 0.0f;
    float m_radiusUp = 0.0f;
    int m_thetaSides = 0;
    int m_phiSides = 0;
    bool m_wanted = false;  // Init succeeded: a reset must make the buffer again
};

}  // namespace tessel
