/*
 * Surrounds the units world with a null-backend graphics device, the media path and an optional
 * ground, and gives tests ways to read the outcome. SetUp installs the device and media path in
 * the shared resource manager, and TearDown takes them out again. LayGround owns the terrain and
 * its node while the scene holds a plain pointer to the node, so the scene is always detached
 * before either is replaced or freed. The remaining helpers query live singletons, so their
 * answers hold only for the moment of the call.
 */
#include "ProjectileFixture.h"

#include "core/Renderer/Node.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/Terrain.h"
#include "core/Renderer/TerrainNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"
#include "platform/gfx/Device.h"
#include "support/TerrainFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

tessel::ResourceManager& Resources() { return tessel::Singleton<tessel::ResourceManager>::Instance(); }

// Length of the spawn log when SetUp ended; SpawnCount starts counting there. With 3 entries
// logged before and 5 now, only the last two are looked at.
int g_spawnsBefore = 0;

}  // namespace

ProjectileFixture::ProjectileFixture() = default;
ProjectileFixture::~ProjectileFixture() = default;

void ProjectileFixture::SetUp()
{
    UnitsFixture::SetUp();
    m_device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr, platform::gfx::PresentParams());
    m_savedMediaPath = Resources().GetMediaPath();
    Resources().SetMediaPath(std::string(GM_RUN_DIR) + "/Media/");
    Resources().SetDevice(m_device.get());
    g_spawnsBefore = static_cast<int>(World().GetParticleSystemManager()->SpawnedSystems().size());
}

void ProjectileFixture::TearDown()
{
    // Projectiles and units go first: the meteor's rock is a node of the scene, and the ground goes after them.
    UnitsFixture::TearDown();
    GetScene().SetTerrain(nullptr);
    m_groundNode.reset();
    m_terrain.reset();
    // Resources are released while the device still exists; the device itself is destroyed last.
    Resources().ReleaseAll();
    Resources().SetDevice(nullptr);
    Resources().SetMediaPath(m_savedMediaPath);
    m_device.reset();
}

void ProjectileFixture::LayGround(const Heights& heights)
{
    // The old ground leaves the scene first, because the next assignment frees the terrain its
    // node points to.
    GetScene().SetTerrain(nullptr);
    m_terrain = testsupport::BuildTerrain(64, 64, heights, kHeightScale, kCellSize, kCellSize);
    m_groundNode = std::make_unique<tessel::TerrainNode>(m_terrain.get());
    GetScene().SetTerrain(m_groundNode.get());
}

float ProjectileFixture::GroundHeight(float x, float z) const
{
    if (!m_terrain)
        return std::numeric_limits<float>::quiet_NaN();
    // A throwaway node is clamped onto the terrain and its resulting y is the height; a refused
    // clamp gives NaN.
    tessel::Node probe;
    probe.SetCapsule(math::Capsule(math::Vector3(), math::Vector3(0.0f, 1.0f, 0.0f), 0.1f));
    probe.SetPosition(math::Vector3(x, 0.0f, z));
    if (!m_terrain->ClampNode(probe))
        return std::numeric_limits<float>::quiet_NaN();
    return probe.GetPosition().y;
}

std::vector<Projectile*> ProjectileFixture::Projectiles() const
{
    // The registry keeps ownership, so these pointers go stale once a tick or a clear removes the
    // projectile.
    std::vector<Projectile*> out;
    for (const auto& projectile : tessel::Singleton<ObjectManager>::Instance().GetProjectiles())
        out.push_back(projectile.get());
    return out;
}

std::vector<PostedDamage> ProjectileFixture::PostedDamages() const
{
    std::vector<PostedDamage> out;
    for (const Event& event : tessel::Singleton<EventManager>::Instance().GetPostedEvents()) {
        if (event.type == Enum("DAMAGE_OBJECT"))
            out.push_back(PostedDamage{Event::ToInt(event.a), luabind::object_cast<double>(event.b)});
    }
    return out;
}

void ProjectileFixture::InjectHit(Projectile& projectile, int hitId)
{
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(projectile.GetEmitter(), nullptr);
    projectile.GetEmitter()->SetOwnerId(hitId);
}

int ProjectileFixture::SpawnCount(int systemIndex) const
{
    const std::vector<int>& spawned =
        tessel::Singleton<ObjectManager>::Instance().GetParticleSystemManager()->SpawnedSystems();
    return static_cast<int>(std::count(spawned.begin() + g_spawnsBefore, spawned.end(), systemIndex));
}
