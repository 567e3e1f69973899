// Ranged and flying units fight with shots on the real content and a stepped clock: a shooter of each of the four
// types, left idle, engages an enemy within its engage range, fires at its rate, and its shots fly, hit and post
// damage until the enemy dies and leaves the world. Damage is the authority's alone.
#include "ProjectileFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"

#include <gtest/gtest.h>

using math::Vector3;

namespace {

// Sets one shooter against one enemy on flat ground and watches the shots between them. Duel
// rebuilds the world for each row of kShooters. The first test leaves the units to themselves
// under ServerTick, while the others order the shot with AttackObject, so they need no wait for
// the shooter to engage. Shots are counted with SpawnCount, seen in flight through Projectiles,
// and their hits are read from their emitters.
constexpr float kTick = 1.0f / 60.0f;

// type is the name AddTyped takes, kind is the projectile this shooter fires, and flies turns on
// the check of its height after the fight.
struct Shooter {
    const char* type;
    int kind;
    bool flies;
};

const Shooter kShooters[] = {
    {"ZOMBIE_FLINGER", 9, false},
    {"ZOMBIE_IMP", 10, true},
    {"ROBOT_GUNNER", 14, false},
    {"ROBOT_NAUTILUS", 15, true},
};

class RangedCombatTest : public ProjectileFixture {
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        LayFlatGround();
    }

    // A fresh world with the shooter of player 0 at (100, 0, 100) and an energy carrier of player 1, which never
    // fights back or walks away.
    void Duel(const Shooter& s, const Vector3& enemyAt, BaseUnit*& shooter, BaseUnit*& enemy)
    {
        // Objects and events both go, so damage posted in one round cannot reach or be counted in
        // the next.
        World().ClearAllObjects();
        Events().ClearEvents();
        shooter = AddTyped(s.type, 0, Vector3(100, 0, 100));
        enemy = AddTyped("ROBOT_CRAWLER", 1, enemyAt);
        ASSERT_NE(shooter, nullptr);
        ASSERT_NE(enemy, nullptr);
    }
};

TEST_F(RangedCombatTest, EachShooterKillsAnIdleEnemyAtRangeWithItsShots)
{
    for (const Shooter& s : kShooters) {
        SCOPED_TRACE(s.type);
        BaseUnit *shooter = nullptr, *enemy = nullptr;
        Duel(s, Vector3(120, 0, 100), shooter, enemy);
        // An ASSERT inside Duel leaves only Duel, so the caller has to ask for a fatal failure
        // before it uses the two pointers.
        ASSERT_FALSE(HasFatalFailure());
        // Ids are kept because the enemy leaves the world during the loop, after which its pointer
        // must not be used. Both units are looked up again by id from here on.
        const int shooterId = shooter->GetObjectID();
        const int enemyId = enemy->GetObjectID();
        const Vector3 shooterAt = shooter->GetPosition();
        const int maxHealth = enemy->GetCurrentHealth();
        // Shots are counted as a difference, so earlier spawns of this kind do not matter.
        const int spawnsBefore = SpawnCount(s.kind);

        int ticks = 0;
        int hitsSeen = 0;
        int lastHealth = maxHealth;
        // The limit is 5400 ticks, 90 seconds of stepped time, so a fight that never ends fails
        // the test instead of hanging it.
        while (World().ObjectExists(enemyId) && ticks < 60 * 90) {
            ServerTick(kTick);
            ++ticks;
            // A hit can be seen here between the tick that records it and the update in which the
            // shot acts on it and ends.
            for (Projectile* p : Projectiles()) {
                if (p->GetEmitter() != nullptr && p->GetEmitter()->HasHit() && p->GetEmitter()->GetHitId() == enemyId)
                    ++hitsSeen;
            }
            // The enemy may have left during this very tick, in which case the lookup gives null.
            // Otherwise its health may stay or fall but not rise.
            if (const IBaseObject* target = World().AccessObject(enemyId)) {
                EXPECT_LE(target->GetCurrentHealth(), lastHealth);
                lastHealth = target->GetCurrentHealth();
            }
        }
        EXPECT_FALSE(World().ObjectExists(enemyId)) << "the enemy died and left the world";
        ASSERT_TRUE(World().ObjectExists(shooterId));
        const IBaseObject* survivor = World().AccessObject(shooterId);
        EXPECT_EQ(survivor->GetCurrentHealth(), survivor->GetStatMaxHealth()) << "nothing fired back";
        // Compares in the ground plane with y at 0, so a change of height does not count as
        // walking.
        EXPECT_LT(math::DistBetweenVecs(survivor->GetPosition2D(), Vector3(shooterAt.x, 0, shooterAt.z)), 1.0f)
            << "the shooter fought from where it stood";
        const int shots = SpawnCount(s.kind) - spawnsBefore;
        EXPECT_GE(shots, 2) << "it took several shots";
        // Together with the next check this allows one shot without a seen hit: 8 shots need at
        // least 7 hits.
        EXPECT_GE(hitsSeen, shots - 1) << "the shots reached the enemy (the last may still be in flight)";
        EXPECT_LE(shots, hitsSeen + 1) << "no shot missed";
        // 300 ticks are five seconds; a shooter firing on every frame would finish far sooner.
        EXPECT_GT(ticks, 60 * 5) << "one shot per attack period, not one per frame";
        if (s.flies)
            EXPECT_NEAR(survivor->GetPositionY(), tessel::GetLuaFloat("FLYING_UNIT_OFFSET"), 1e-3f)
                << "flyers shoot down from their height";
    }
}

TEST_F(RangedCombatTest, OnAClientShotsFlyAndHitButPostNoDamage)
{
    for (const Shooter& s : kShooters) {
        SCOPED_TRACE(s.type);
        // Local player 0 makes this side a client. The -1 at the end of the round restores the
        // authority before the next Duel.
        SetLocalPlayer(0);
        BaseUnit *shooter = nullptr, *enemy = nullptr;
        Duel(s, Vector3(115, 0, 100), shooter, enemy);
        ASSERT_FALSE(HasFatalFailure());
        Step(kTick);  // onto the ground
        const int enemyId = enemy->GetObjectID();
        shooter->AttackObject(enemyId);
        ASSERT_EQ(Projectiles().size(), 1u);
        bool hit = false;
        for (int tick = 0; tick < 120 && !Projectiles().empty(); ++tick) {
            Step(kTick);
            // The flag is gathered over the ticks, since the shot that carried the hit is gone
            // from the list once it has ended.
            for (Projectile* p : Projectiles())
                hit = hit || (p->GetEmitter() != nullptr && p->GetEmitter()->HasHit() &&
                              p->GetEmitter()->GetHitId() == enemyId);
        }
        EXPECT_TRUE(hit) << "the shot reached the enemy";
        EXPECT_TRUE(Projectiles().empty()) << "and ended there";
        EXPECT_TRUE(PostedDamages().empty());
        EXPECT_EQ(enemy->GetCurrentHealth(), enemy->GetStatMaxHealth());
        SetLocalPlayer(-1);
    }
}

TEST_F(RangedCombatTest, AShotLeavesTheLaunchPointTowardTheTargetsAimPoint)
{
    for (const Shooter& s : kShooters) {
        SCOPED_TRACE(s.type);
        BaseUnit *shooter = nullptr, *enemy = nullptr;
        // The enemy stands 10 away in x and 30 in z, so a shot fired merely along an axis would
        // fail the direction check.
        Duel(s, Vector3(110, 0, 130), shooter, enemy);
        ASSERT_FALSE(HasFatalFailure());
        Step(kTick);
        shooter->AttackObject(enemy->GetObjectID());
        ASSERT_EQ(Projectiles().size(), 1u);
        const Projectile* shot = Projectiles()[0];
        // No step lies between the attack and these queries, so neither unit has moved and the
        // start can be compared exactly.
        const Vector3 start = World().GetLaunchPoint(shooter->GetObjectID());
        const Vector3 aim = World().GetAimPoint(enemy->GetObjectID());
        EXPECT_EQ(shot->GetStartPosition(), start);
        EXPECT_EQ(shot->GetOwnerId(), shooter->GetObjectID());
        // The dot product of two unit vectors is the cosine of their angle; 0.99999 allows about a
        // quarter of a degree.
        EXPECT_GT(math::Vector3DotProduct(math::Vector3Normalize(shot->GetVelocity()), math::Vector3Normalize(aim - start)),
                  0.99999f);
        EXPECT_EQ(shooter->GetAnimation(), s.kind == 14 ? Enum("NO_ANIMATION") : 2)
            << "all but the gunner play their attack animation";
    }
}

TEST_F(RangedCombatTest, AShotAtAMissingTargetFliesTowardTheOrigin)
{
    BaseUnit* shooter = AddTyped("ZOMBIE_FLINGER", 0, Vector3(20, 0, 0));
    Step(kTick);
    // The shooter is the only unit added here, so this id finds no target. It stands 20 units from
    // the origin, which gives the expected direction a clear length.
    shooter->AttackObject(12345);
    ASSERT_EQ(Projectiles().size(), 1u);
    const Vector3 start = World().GetLaunchPoint(shooter->GetObjectID());
    EXPECT_GT(math::Vector3DotProduct(math::Vector3Normalize(Projectiles()[0]->GetVelocity()),
                                      math::Vector3Normalize(Vector3() - start)),
              0.99999f);
}

}  // namespace
