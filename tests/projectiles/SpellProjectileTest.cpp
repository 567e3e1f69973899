// The projectiles spells throw: the EMP pulse slows what is around the point where it lands, the meteor falls
// through objects and strikes the fighting units around its impact, and the missile and the swarm steer toward
// their target and damage whatever they hit, friend or foe.
#include "ProjectileFixture.h"

#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/Scene.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ProjectileHoming.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"
#include "gravelmarch/Game/StatusManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using math::Vector3;

namespace {

// Flies the four spell projectiles and checks what they do to the units around or in front of
// them. The test itself holds the EMP pulse and the meteor, so it has to call their Update beside
// ServerTick; the missile and the swarm are added to the world, which updates them.
// FlyUntilItLands stops after the ground hit is recorded and before the projectile acts on it, so
// the state can be checked on both sides of the strike. The two blast tests run once as authority,
// with local player -1, and once as client, with 0.
constexpr float kTick = 1.0f / 60.0f;

class SpellProjectileTest : public ProjectileFixture {
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        LayFlatGround();
    }

    // The unit starts with full and known health, so any damage shows as a drop below the maximum.
    // The id is returned because Slowed, Damaged and the world's lookups all work by id.
    int Unit(const char* classGlobal, int player, const Vector3& at)
    {
        ProbeUnit* unit = AddUnit(classGlobal, player, at);
        unit->SetStatMaxHealth(1000);
        unit->SetCurrentHealth(1000);
        return unit->GetObjectID();
    }

    bool Slowed(int id) { return Statuses().FindStatus(Enum("STATUS_SLOW"), id) != nullptr; }

    // Looks at the target alone; how much damage was posted is compared separately where it
    // matters.
    static bool Damaged(const std::vector<PostedDamage>& posted, int id)
    {
        return std::any_of(posted.begin(), posted.end(), [id](const PostedDamage& d) { return d.targetId == id; });
    }

    // Updates a spell's projectile as its spell does, with the world's tick, until the ground's hit is recorded
    // (and not yet seen by the projectile).
    template <class P>
    void FlyUntilItLands(P& projectile)
    {
        // 1200 ticks are 20 seconds of flight, after which the helper gives up.
        for (int tick = 0; tick < 60 * 20; ++tick) {
            // A hit id of -1 means the ground; a hit on an object carries that object's id and
            // does not end the loop. The check comes before Update, so a ground hit recorded by
            // the last ServerTick is still untouched on return.
            tessel::ParticleEmitter* emitter = projectile.GetEmitter();
            if (emitter != nullptr && emitter->HasHit() && emitter->GetHitId() == -1)
                return;
            projectile.Update(kTick);
            ServerTick(kTick);
        }
        FAIL() << "the projectile never landed";
    }
};

TEST_F(SpellProjectileTest, AnEmpPulseSlowsEveryUnitWithinItsBlastRadiusWhereItLands)
{
    for (const int side : {-1, 0}) {
        SCOPED_TRACE(side == -1 ? "authority" : "client");
        // Objects and statuses of the first round would otherwise be there for the second, and an
        // old slow could pass for a new one.
        World().ClearAllObjects();
        Statuses().Clear();
        SetLocalPlayer(side);
        const Vector3 target(40, 0, 0);
        // The pulse is made before the units because its blast radius decides where they stand.
        auto pulse = std::make_unique<ProjectileSpellEMP>(Vector3(0, 4, 0), target, -1);
        const float radius = pulse->GetBlastRadius();
        ASSERT_GT(radius, 1.0f);
        // Distances scale with the radius the content sets. With a radius of 9 this enemy stands
        // 4.5 from the target, the own unit 6.3 and the far one 11.
        const int enemy = Unit("CLASS_MELEE_UNIT", 1, target + Vector3(radius * 0.5f, 0, 0));
        const int own = Unit("CLASS_RANGED_UNIT", 0, target + Vector3(0, 0, -radius * 0.7f));
        const int carrier = Unit("CLASS_ENERGY_UNIT", 1, target);
        const int hero = AddHero(1, target + Vector3(-1, 0, 1))->GetObjectID();
        const int far = Unit("CLASS_MELEE_UNIT", 1, target + Vector3(radius + 2.0f, 0, 0));
        const int node = AddEnergyNode(1, target + Vector3(2, 0, 2));
        ASSERT_NE(node, -1);
        FlyUntilItLands(*pulse);
        EXPECT_FALSE(Slowed(enemy)) << "nothing before it discharges";
        // This is the first Update that sees the ground hit, so the discharge happens here, for
        // the client as well as for the authority.
        pulse->Update(kTick);
        EXPECT_TRUE(Slowed(enemy));
        EXPECT_TRUE(Slowed(own)) << "it spares no player";
        EXPECT_TRUE(Slowed(carrier));
        EXPECT_TRUE(Slowed(hero));
        EXPECT_FALSE(Slowed(far));
        EXPECT_FALSE(Slowed(node)) << "structures are spared";
        EXPECT_TRUE(PostedDamages().empty()) << "a pulse does no damage";
        pulse.reset();
        SetLocalPlayer(-1);
    }
}

TEST_F(SpellProjectileTest, AnEmpPulsePassesThroughTheObjectsItTouches)
{
    const int inTheWay = Unit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, 0));
    ProjectileSpellEMP pulse(Vector3(0, 4, 0), Vector3(30, 0, 0), -1);
    InjectHit(pulse, inTheWay);
    pulse.Update(kTick);
    // The touch is wiped from the emitter rather than left there, so the pulse stays alive and can
    // go on to record the ground.
    EXPECT_FALSE(pulse.GetEmitter()->HasHit());
    EXPECT_FALSE(Slowed(inTheWay));
    EXPECT_TRUE(pulse.IsAlive());
}

TEST_F(SpellProjectileTest, AMeteorFallsThroughUnitsAndStrikesTheFightingUnitsAroundItsImpact)
{
    for (const int side : {-1, 0}) {
        SCOPED_TRACE(side == -1 ? "authority" : "client");
        World().ClearAllObjects();
        Events().ClearEvents();
        SetLocalPlayer(side);
        const Vector3 target(-30, 0, 20);
        const Vector3 start = target + Vector3(7, 100, 3);
        // The start lies 100 above the target and 7 and 3 to the side, so the fall is slanted. The
        // constructor takes a direction, where the EMP's takes the target point.
        auto meteor = std::make_unique<ProjectileSpellMeteor>(start, math::Vector3Normalize(target - start));
        const float radius = meteor->GetBlastRadius();
        // The hero is placed 2 units from the target and is expected to be struck, so the radius
        // has to be larger than that.
        ASSERT_GT(radius, 2.0f);
        ASSERT_GT(meteor->GetDamage(), 0);
        // Right under the meteor: it falls through this one and strikes it with the rest.
        const int under = Unit("CLASS_MELEE_UNIT", 1, target);
        // With a radius of 10 the ranged and the flying unit stand 6 from the target on different
        // axes, and the far one 12.
        const int ranged = Unit("CLASS_RANGED_UNIT", 0, target + Vector3(radius * 0.6f, 0, 0));
        const int flying = Unit("CLASS_FLYING_UNIT", 1, target + Vector3(0, 0, radius * 0.6f));
        const int hero = AddHero(0, target + Vector3(-2, 0, 0))->GetObjectID();
        const int carrier = Unit("CLASS_ENERGY_UNIT", 1, target + Vector3(1, 0, 1));
        const int node = AddEnergyNode(1, target + Vector3(-1, 0, -2));
        const int far = Unit("CLASS_MELEE_UNIT", 1, target + Vector3(radius + 2.0f, 0, 0));

        // The rock goes with the meteor. After meteor.reset() this pointer serves only as a key
        // for Contains and must not be followed.
        tessel::ModelNode* rock = meteor->GetMeshNode();
        ASSERT_NE(rock, nullptr);
        EXPECT_TRUE(GetScene().Contains(rock));
        EXPECT_NE(rock->staticMesh, nullptr) << "the rock is the media's meteor.x";
        EXPECT_FLOAT_EQ(rock->GetTransform().GetScale().x, ProjectileSpellMeteor::kMeshScale);

        FlyUntilItLands(*meteor);
        EXPECT_TRUE(meteor->IsFalling());
        // The unit right under the target has been reached by now, yet nothing is posted until the
        // Update that handles the ground hit.
        EXPECT_TRUE(PostedDamages().empty());
        meteor->Update(kTick);
        EXPECT_FALSE(meteor->IsFalling());
        EXPECT_LT(math::DistBetweenVecs(meteor->GetPosition(), target), 1.0f) << "it fell where it was aimed";
        EXPECT_EQ(rock->GetPosition(), meteor->GetPosition()) << "the rock is where the meteor is";
        EXPECT_EQ(meteor->GetVelocity(), Vector3()) << "it lies still";

        const std::vector<PostedDamage> posted = PostedDamages();
        if (side == -1) {
            for (const int struck : {under, ranged, flying, hero}) {
                EXPECT_TRUE(Damaged(posted, struck)) << struck;
            }
            // The four are under, ranged, flying and hero. The exact count also rules out a second
            // entry for one of them.
            EXPECT_EQ(posted.size(), 4u) << "energy units, structures and what lies outside are spared";
            // Each unit takes the full damage whatever its distance, so the one at the centre and
            // those at 0.6 of the radius get the same value.
            for (const PostedDamage& d : posted)
                EXPECT_EQ(d.value, meteor->GetDamage());
        } else {
            EXPECT_TRUE(posted.empty()) << "damage is the authority's";
        }
        EXPECT_FALSE(Damaged(posted, carrier));
        EXPECT_FALSE(Damaged(posted, node));
        EXPECT_FALSE(Damaged(posted, far));

        // The first strike is cleared away, so anything posted from here on would be a second one.
        // The recorded hit stays on the emitter, unlike an object's hit on the EMP, so the meteor
        // has to remember that it has struck.
        Events().ClearEvents();
        RunTicks(10);
        meteor->Update(kTick);
        EXPECT_TRUE(meteor->GetEmitter()->HasHit()) << "the hit stays for its spell";
        EXPECT_TRUE(PostedDamages().empty()) << "it strikes once";
        meteor.reset();
        EXPECT_FALSE(GetScene().Contains(rock)) << "the rock leaves the scene with the meteor";
        SetLocalPlayer(-1);
    }
}

class HomingTest : public SpellProjectileTest {
protected:
    // The world keeps the projectile and the caller only borrows the pointer. The result is null
    // if the kind is not a homing one.
    ProjectileHoming* Launch(int kind, const Vector3& from, const Vector3& direction, int owner, int target)
    {
        return dynamic_cast<ProjectileHoming*>(World().AddProjectile(kind, from, direction, owner, target));
    }
};

TEST_F(HomingTest, ItTurnsTowardItsTargetAtItsTurnRateAndKeepsItsSpeed)
{
    for (const int kind : {11, 12}) {
        SCOPED_TRACE(kind);
        World().ClearAllObjects();
        const int caster = Unit("CLASS_HERO_UNIT", 0, Vector3(0, 0, 0));
        const int target = Unit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 60));
        // It leaves along x while the target lies along z, about a right angle away, so one tick
        // of turning falls far short of the target and the full rate can be measured.
        ProjectileHoming* homing = Launch(kind, Vector3(0, 5, 0), Vector3(1, 0, 0), caster, target);
        ASSERT_NE(homing, nullptr);
        ASSERT_GT(homing->GetTurnToRate(), 0.0f);
        EXPECT_EQ(homing->GetTargetId(), target);
        const Vector3 before = math::Vector3Normalize(homing->GetVelocity());
        const Vector3 aim = World().GetAimPoint(target);
        // Taken before the update, as the later check needs the angle to have shrunk.
        const float toTarget = math::Vector3AngleBetween(before, aim - homing->GetPosition());
        homing->Update(kTick);
        const Vector3 after = homing->GetVelocity();
        EXPECT_NEAR(math::Vector3Length(after), homing->GetSpeed(), 1e-3f);
        // The turn of one tick is the rate times the tick length: a rate of 2.5 gives 2.5 / 60,
        // about 0.042.
        EXPECT_NEAR(math::Vector3AngleBetween(before, after), homing->GetTurnToRate() * kTick, 1e-4f);
        EXPECT_LT(math::Vector3AngleBetween(after, aim - homing->GetPosition()), toTarget) << "toward the target";

        // Flown on, it reaches and damages the target.
        for (int tick = 0; tick < 60 * 10 && !Projectiles().empty(); ++tick)
            ServerTick(kTick);
        EXPECT_TRUE(Projectiles().empty());
        ServerTick(kTick);  // works off the damage it posted
        EXPECT_LT(World().AccessObject(target)->GetCurrentHealth(), World().AccessObject(target)->GetStatMaxHealth());
    }
}

TEST_F(HomingTest, ItDamagesAFriendlyUnitItHitsAndFliesThroughItsCaster)
{
    for (const int kind : {11, 12}) {
        SCOPED_TRACE(kind);
        World().ClearAllObjects();
        Events().ClearEvents();
        const int caster = Unit("CLASS_HERO_UNIT", 0, Vector3(0, 0, 0));
        const int friendly = Unit("CLASS_MELEE_UNIT", 0, Vector3(5, 0, 0));
        ProjectileHoming* homing = Launch(kind, Vector3(0, 3, 0), Vector3(1, 0, 0), caster, friendly);
        // The caster's hit comes first and has to be dropped without damage; the single posted
        // entry below then belongs to the friendly unit alone.
        InjectHit(*homing, caster);
        homing->Update(kTick);
        EXPECT_TRUE(homing->IsAlive());
        EXPECT_FALSE(homing->GetEmitter()->HasHit());
        InjectHit(*homing, friendly);
        homing->Update(kTick);
        EXPECT_FALSE(homing->IsAlive());
        const std::vector<PostedDamage> posted = PostedDamages();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].targetId, friendly);
        // The world has not been stepped since the hit, so the ended projectile is still there to
        // be read.
        EXPECT_EQ(posted[0].value, homing->GetDamage());
    }
}

TEST_F(HomingTest, WithItsTargetGoneItTurnsTowardTheOriginUntilItEnds)
{
    for (const int kind : {11, 12}) {
        SCOPED_TRACE(kind);
        World().ClearAllObjects();
        Events().ClearEvents();
        // Caster, target and launch point all lie away from the origin, and the target lies
        // further along x. Turning toward the origin is thus clearly different from flying on to
        // where the target was.
        const int caster = Unit("CLASS_HERO_UNIT", 0, Vector3(60, 0, 60));
        const int target = Unit("CLASS_MELEE_UNIT", 1, Vector3(100, 0, 60));
        Launch(kind, Vector3(60, 20, 60), Vector3(1, 0, 0), caster, target);
        RunTicks(5);
        World().RemoveObject(target);
        ASSERT_EQ(Projectiles().size(), 1u);
        // The pointer comes from the world's list after the ticks. The static_cast holds because
        // the one projectile left is the homing one launched above.
        ProjectileHoming* homing = static_cast<ProjectileHoming*>(Projectiles()[0]);
        const Vector3 toOrigin = Vector3() - homing->GetPosition();
        // The angle is measured once the target is gone and again after one tick, so the change
        // comes from that tick alone and not from the five flown toward the target.
        const float before = math::Vector3AngleBetween(homing->GetVelocity(), toOrigin);
        ServerTick(kTick);
        EXPECT_LT(math::Vector3AngleBetween(homing->GetVelocity(), Vector3() - homing->GetPosition()), before);
        for (int tick = 0; tick < 60 * 20 && !Projectiles().empty(); ++tick)
            ServerTick(kTick);
        EXPECT_TRUE(Projectiles().empty()) << "it ends on the ground or beyond its range";
    }
}

}  // namespace
