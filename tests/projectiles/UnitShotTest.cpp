// The four shots of ranged and flying units: what a hit on each kind of thing does, where damage is posted, and
// when a shot ends. Hits are recorded on the shot's emitter as the collision passes record them.
#include "ProjectileFixture.h"

#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"

#include <gtest/gtest.h>

using math::Vector3;

namespace {

// One row per kind of shot, so each test can loop over the table and name the failing kind through
// SCOPED_TRACE.
struct ShotKind {
    int kind;
    const char* name;
    bool flying;  // the target's flying modifier applies, else its ranged one
};

const ShotKind kShots[] = {
    {9, "flinger", false},
    {10, "imp", true},
    {14, "gunner", false},
    {15, "nautilus", true},
};

// The shooter's player is 0.
enum class Struck { Shooter, Ground, Friend, Enemy, Unowned };

// One hit and what must follow from it. fliesOn and damaged are separate because a shot can end
// without doing harm, as on the ground or against a friend.
struct HitCase {
    const char* name;
    Struck struck;
    // The shooter is taken out of the world after the shot is fired and before the hit is handled,
    // so the shot has to judge friend and enemy without it.
    bool shooterRemoved;
    bool authority;
    bool fliesOn;
    bool damaged;
};

// The last two rows fit together if a missing shooter counts as player -1: an object of player 0
// then belongs to another player and is damaged, while an unowned object, also -1, is on the same
// side and is spared.
const HitCase kHitCases[] = {
    {"its own shooter", Struck::Shooter, false, true, true, false},
    {"the ground", Struck::Ground, false, true, false, false},
    {"an object of the shooter's player", Struck::Friend, false, true, false, false},
    {"an enemy", Struck::Enemy, false, true, false, true},
    {"an enemy, on a client", Struck::Enemy, false, false, false, false},
    {"an unowned object (no player is another player)", Struck::Unowned, false, true, false, true},
    {"an object of the removed shooter's player", Struck::Friend, true, true, false, true},
    {"an unowned object, shooter removed", Struck::Unowned, true, true, false, false},
};

class UnitShotTest : public ProjectileFixture {
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        MakeUnits();
    }

    // The shooter and the objects it may hit, made anew on the side the world is on now.
    void MakeUnits()
    {
        // The ids of the previous round die here, so the four members are filled again right
        // after. Events go too, or damage posted by an earlier case would be counted in the next
        // one.
        World().ClearAllObjects();
        Events().ClearEvents();
        shooter = Target(0, Vector3(0, 0, 0));
        friendly = Target(0, Vector3(0, 0, 10));
        enemy = Target(1, Vector3(10, 0, 0));
        unowned = Target(-1, Vector3(-10, 0, 0));
    }

    // The two modifiers differ from each other and from 1, so a shot that used the wrong one, or
    // none, would post a visibly wrong value.
    int Target(int player, const Vector3& at)
    {
        ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", player, at);
        unit->SetStatRangedDamageModifier(0.5f);
        unit->SetStatFlyingDamageModifier(1.5f);
        return unit->GetObjectID();
    }

    // Reads the members at the time of the call, so it must be asked after MakeUnits for the
    // current round. The ground is -1, the id that stands for no object.
    int IdOf(Struck struck) const
    {
        switch (struck) {
        case Struck::Shooter: return shooter;
        case Struck::Ground: return -1;
        case Struck::Friend: return friendly;
        case Struck::Enemy: return enemy;
        case Struck::Unowned: return unowned;
        }
        return -1;
    }

    // Starts 2 above the shooter and flies along +x. The final -1 means no target object is given.
    Projectile* Fire(int kind) { return World().AddProjectile(kind, Vector3(0, 2, 0), Vector3(1, 0, 0), shooter, -1); }

    int shooter = -1, friendly = -1, enemy = -1, unowned = -1;
};

TEST_F(UnitShotTest, AHitEndsTheShotAndDamagesOnlyAnotherPlayersObjectOnTheAuthority)
{
    for (const ShotKind& shot : kShots) {
        for (const HitCase& c : kHitCases) {
            SCOPED_TRACE(std::string(shot.name) + " hitting " + c.name);
            // -1 makes this world the authority and 0 makes it the client of player 0. The side is
            // set before MakeUnits, since the units are created for the side in force at that
            // moment.
            SetLocalPlayer(c.authority ? -1 : 0);
            MakeUnits();
            Projectile* projectile = Fire(shot.kind);
            ASSERT_NE(projectile, nullptr);
            ASSERT_NE(projectile->GetEmitter(), nullptr);
            const int damage = projectile->GetDamage();
            ASSERT_GT(damage, 0) << "the script initialiser sets the damage";
            // Removed only now, because the shot has to be fired by a shooter that still exists.
            if (c.shooterRemoved)
                World().RemoveObject(shooter);
            InjectHit(*projectile, IdOf(c.struck));
            // The shot is updated directly and not through Step, which would delete a spent shot
            // before the checks below could look at it.
            projectile->Update(1.0f / 60.0f);

            EXPECT_EQ(projectile->IsAlive(), c.fliesOn);
            if (c.fliesOn) {
                ASSERT_NE(projectile->GetEmitter(), nullptr);
                EXPECT_FALSE(projectile->GetEmitter()->HasHit()) << "the hit on the shooter is cleared";
            } else {
                EXPECT_EQ(projectile->GetEmitter(), nullptr) << "a spent shot lets go of its emitter";
            }
            const std::vector<PostedDamage> posted = PostedDamages();
            if (c.damaged) {
                ASSERT_EQ(posted.size(), 1u);
                EXPECT_EQ(posted[0].targetId, IdOf(c.struck));
                // With a damage of 10, the flinger and the gunner must post 5 and the imp and the
                // nautilus 15.
                EXPECT_FLOAT_EQ(posted[0].value, damage * (shot.flying ? 1.5 : 0.5));
            } else {
                EXPECT_TRUE(posted.empty());
            }
        }
    }
}

TEST_F(UnitShotTest, AShotLivesAtExactlyItsRangeAndEndsJustBeyondIt)
{
    for (const ShotKind& shot : kShots) {
        SCOPED_TRACE(shot.name);
        Projectile* projectile = World().AddProjectile(shot.kind, Vector3(0, 2, 0), Vector3(1, 0, 0), shooter, -1);
        ASSERT_NE(projectile, nullptr);
        const float range = projectile->GetRange();
        ASSERT_GT(range, 0.0f);
        // Kept in a local because the shot gives up its emitter when it ends, and the last check
        // still has to read it.
        tessel::ParticleEmitter* emitter = projectile->GetEmitter();
        // The emitter is moved by hand at the same height as the start (0,2,0), so the distance
        // flown is exactly the range. An update of zero seconds adds no flight to it.
        emitter->SetPosition(Vector3(range, 2, 0));
        projectile->Update(0.0f);
        EXPECT_TRUE(projectile->IsAlive()) << "at exactly the range";
        emitter->SetPosition(Vector3(range * 1.001f, 2, 0));
        projectile->Update(0.0f);
        EXPECT_FALSE(projectile->IsAlive()) << "just beyond the range";
        EXPECT_FALSE(emitter->collidable) << "its emitter is retired";
    }
}

TEST_F(UnitShotTest, AShotLeavesAlongItsDirectionAtTheSpeedItsInitialiserGave)
{
    for (const ShotKind& shot : kShots) {
        SCOPED_TRACE(shot.name);
        // Normalised first, as (3,-1,4) is about 5.1 long, and the length of the velocity is
        // compared with the speed alone.
        const Vector3 direction = math::Vector3Normalize(Vector3(3, -1, 4));
        Projectile* projectile = World().AddProjectile(shot.kind, Vector3(1, 2, 3), direction, shooter, -1);
        ASSERT_NE(projectile, nullptr);
        EXPECT_EQ(projectile->GetOwnerId(), shooter);
        EXPECT_EQ(projectile->GetStartPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(projectile->GetPosition(), Vector3(1, 2, 3));
        const Vector3 velocity = projectile->GetVelocity();
        EXPECT_NEAR(math::Vector3Length(velocity), projectile->GetSpeed(), 1e-4f);
        // For two unit vectors a dot product above 0.9999 means they are less than about one
        // degree apart.
        EXPECT_GT(math::Vector3DotProduct(math::Vector3Normalize(velocity), direction), 0.9999f);
        EXPECT_GT(SpawnCount(shot.kind), 0) << "the emitter comes from the definition of the kind";
    }
}

TEST_F(UnitShotTest, OnlyTheEightKindsMakeProjectiles)
{
    // 8 and 17 are the direct neighbours of the valid range 9 to 16, so a bound that is off by one
    // shows here.
    for (int kind : {-1, 0, 8, 17, 100})
        EXPECT_EQ(World().AddProjectile(kind, Vector3(), Vector3(1, 0, 0), shooter, -1), nullptr) << kind;
    for (int kind = 9; kind <= 16; ++kind)
        EXPECT_NE(World().AddProjectile(kind, Vector3(0, 50, 0), Vector3(1, 0, 0), shooter, enemy), nullptr) << kind;
    // Eight and no more: the five refused kinds must not have left anything in the world.
    EXPECT_EQ(Projectiles().size(), 8u);
}

TEST_F(UnitShotTest, AShotWithoutALiveEmitterIsSpentAtItsFirstUpdate)
{
    Projectile* projectile = Fire(14);
    ASSERT_NE(projectile, nullptr);
    // Killing the emitter is a different end from a hit: no hit is recorded, so the shot has to
    // notice the dead emitter itself and post no damage.
    projectile->GetEmitter()->Die(false);  // as when its life time ran out
    projectile->Update(1.0f / 60.0f);
    EXPECT_FALSE(projectile->IsAlive());
    EXPECT_EQ(projectile->GetEmitter(), nullptr);
    EXPECT_TRUE(PostedDamages().empty());
}

TEST_F(UnitShotTest, TheRegistryDeletesSpentShotsAndKeepsFlyingOnes)
{
    Projectile* spent = Fire(9);
    Projectile* flying = Fire(14);
    InjectHit(*spent, enemy);
    // A full world step, unlike the direct updates above, also removes what is spent. From here on
    // the first pointer must not be followed, so only the surviving one is compared.
    Step(1.0f / 60.0f);
    const std::vector<Projectile*> left = Projectiles();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], flying);
    // Clearing the objects has to take shots in flight along with the units.
    World().ClearAllObjects();
    EXPECT_TRUE(Projectiles().empty());
}

}  // namespace
