#pragma once
// The units fixture with what projectiles meet: a graphics device of the null backend for the meshes and the
// ground, the generated media, and a terrain built from a height function that the scene clamps units onto and
// the particle system's emitters collide with. Helpers inject hits, count shots and read posted damage.
#include "units/UnitsFixture.h"

#include "gravelmarch/Game/EventManager.h"

#include "core/Math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Projectile;

namespace platform {
namespace gfx {
class Device;
}
}  // namespace platform

namespace tessel {
class ParticleEmitter;
class Terrain;
class TerrainNode;
}  // namespace tessel

// One DAMAGE_OBJECT event as it was posted.
struct PostedDamage {
    int targetId;
    double value;
};

class ProjectileFixture : public UnitsFixture {
public:
    // A ground 64 x 64 cells of 8 units, centred on the origin (x and z within -256..256); the byte of each grid
    // point is the height in 255ths of 50 units.
    using Heights = std::function<uint8_t(uint32_t gx, uint32_t gz)>;
    static constexpr float kCellSize = 8.0f;
    static constexpr float kHeightScale = 50.0f;

protected:
    ProjectileFixture();
    ~ProjectileFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Lays the ground into the scene (replacing an earlier one).
    void LayGround(const Heights& heights);
    void LayFlatGround() { LayGround([](uint32_t, uint32_t) { return uint8_t(0); }); }
    // The ground's height under (x, z); NaN where there is none.
    float GroundHeight(float x, float z) const;

    // The projectiles the registry holds now.
    std::vector<Projectile*> Projectiles() const;
    // The DAMAGE_OBJECT events posted and not yet worked off.
    std::vector<PostedDamage> PostedDamages() const;
    // Records a hit on the projectile's emitter as the collision passes do.
    static void InjectHit(Projectile& projectile, int hitId);
    // How many emitters of the particle definition were spawned since the test began.
    int SpawnCount(int systemIndex) const;

private:
    std::unique_ptr<platform::gfx::Device> m_device;
    std::string m_savedMediaPath;
    std::unique_ptr<tessel::Terrain> m_terrain;
    std::unique_ptr<tessel::TerrainNode> m_groundNode;
};
