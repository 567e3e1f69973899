// Emitters on a stepped clock, with no device: following, motion, emission, ageing, death and the pool.
#include "ParticleFixture.h"

#include <gtest/gtest.h>

#include <set>

using math::Vector3;
using particletest::ParticleTest;
using tessel::ParticleEmitter;

namespace {

class EmitterTest : public ParticleTest {};

TEST_F(EmitterTest, AnEmitterFollowsItsOwnersPositionAndVelocity)
{
    Start({Definition()});
    Vector3 owner(1, 2, 3);
    Vector3 ownerVelocity(0, 0, 4);
    ParticleEmitter* emitter = manager.SpawnEmitter(0, &owner, &ownerVelocity, true, true);
    ASSERT_TRUE(emitter->alive);
    EXPECT_EQ(emitter->GetPosition(), owner);
    owner = Vector3(10, 0, -5);
    ownerVelocity = Vector3(7, 0, 0);
    manager.Update(0.1f, true);
    EXPECT_EQ(emitter->GetPosition(), owner);
    EXPECT_EQ(emitter->previousPosition, Vector3(1, 2, 3));
    EXPECT_EQ(emitter->GetDirection(), ownerVelocity);
    // The swept capsule runs from the position along the last step.
    ASSERT_NE(emitter->GetCapsule(), nullptr);
    EXPECT_EQ(emitter->GetCapsule()->p1, Vector3(9, -2, -8));
    EXPECT_FLOAT_EQ(emitter->GetCapsule()->radius, 0.3f);
}

TEST_F(EmitterTest, ARetiredEmitterNeverReadsWhatItFollowedAgain)
{
    Start({Definition("PS_emitterLiveForever = true")});
    auto* owner = new Vector3(5, 0, 5);
    ParticleEmitter* emitter = manager.SpawnEmitter(0, owner, nullptr, true, false);
    manager.Update(0.1f, true);
    emitter->Retire();
    delete owner;  // the owner goes right after retiring its effect
    EXPECT_EQ(emitter->followedPosition, nullptr);
    EXPECT_FALSE(emitter->collidable);
    manager.Update(0.1f, true);  // would read the freed owner (caught under the address sanitizer)
    EXPECT_FALSE(emitter->alive);
    EXPECT_EQ(emitter->GetPosition(), Vector3(5, 0, 5));
}

TEST_F(EmitterTest, AnEmitterThatDiesStopsFollowing)
{
    Start({Definition("PS_emitterLifeTime = 0.25")});
    auto* owner = new Vector3(1, 1, 1);
    ParticleEmitter* emitter = manager.SpawnEmitter(0, owner, nullptr, true, false);
    Run(2, 0.125f);
    EXPECT_FALSE(emitter->alive);
    EXPECT_EQ(emitter->followedPosition, nullptr);
    delete owner;
    Run(3, 0.125f);
}

TEST_F(EmitterTest, AnEmitterAcceleratesAsItIsTold)
{
    Start({Definition()});
    ParticleEmitter* emitter = Spawn(0, Vector3(0, 10, 0), Vector3(2, 0, 0));
    emitter->acceleration = Vector3(0, -8, 0);  // as a ballistic projectile sets it
    const float dt = 0.125f;
    const int steps = 8;
    Run(steps, dt);
    // Each step adds acceleration x dt to the velocity, then moves by the new velocity.
    const float n = static_cast<float>(steps);
    EXPECT_EQ(emitter->velocity, Vector3(2, -8 * n * dt, 0));
    EXPECT_NEAR(emitter->GetPosition().x, 2 * n * dt, 1e-4f);
    EXPECT_NEAR(emitter->GetPosition().y, 10 - 8 * dt * dt * n * (n + 1) / 2, 1e-4f);
}

TEST_F(EmitterTest, AChangingAccelerationBuildsUp)
{
    Start({Definition()});
    ParticleEmitter* emitter = Spawn(0);
    emitter->accelerationChange = Vector3(0, 0, 1);
    Run(4, 0.5f);
    EXPECT_EQ(emitter->acceleration, Vector3(0, 0, 2));
    EXPECT_EQ(emitter->velocity, Vector3(0, 0, 0.25f + 0.5f + 0.75f + 1.0f));
}

TEST_F(EmitterTest, AnEmitterDiesAtItsLifetimeAndGoesBackToThePool)
{
    Start({Definition("PS_emitterLifeTime = 0.5")});
    ParticleEmitter* emitter = Spawn(0);
    EXPECT_TRUE(scene.Contains(emitter));
    EXPECT_EQ(manager.LiveEmitters().FreeCount(), tessel::ParticleSystemManager::kEmitterCapacity - 1);
    Run(3, 0.125f);
    EXPECT_TRUE(emitter->alive);
    EXPECT_FLOAT_EQ(emitter->age, 0.375f);
    manager.Update(0.125f, true);  // the age reaches the life time
    EXPECT_FALSE(emitter->alive);
    EXPECT_FALSE(scene.Contains(emitter));
    // Still listed until the next update, so its holder has a frame to see it is dead.
    EXPECT_EQ(manager.LiveEmitters().LiveCount(), 1);
    manager.Update(0.125f, true);
    EXPECT_EQ(manager.LiveEmitters().LiveCount(), 0);
    EXPECT_EQ(manager.LiveEmitters().FreeCount(), tessel::ParticleSystemManager::kEmitterCapacity);
}

TEST_F(EmitterTest, ALifeTimeOfZeroEndsTheFirstUpdateEvenForever)
{
    Start({Definition("PS_emitterLifeTime = 0 PS_emitterLiveForever = true"),
           Definition("PS_emitterLifeTime = 0.1 PS_emitterLiveForever = true")});
    ParticleEmitter* zero = Spawn(0);
    ParticleEmitter* forever = Spawn(1);
    Run(100, 0.1f);
    EXPECT_FALSE(zero->alive);
    EXPECT_TRUE(forever->alive);
    EXPECT_EQ(forever->age, 0.0f);
}

TEST_F(EmitterTest, ADeathEffectStartsWhereTheEmitterEnded)
{
    Start({Definition("PS_emitterLifeTime = 0.25 PS_deathSystemID = 1"), Definition("PS_name = 'after'"),
           Definition("PS_emitterLifeTime = 0.25")});
    ParticleEmitter* first = Spawn(0, Vector3(0, 0, 0), Vector3(4, 0, 0));
    ParticleEmitter* plain = Spawn(2);
    Run(2, 0.125f);
    EXPECT_FALSE(first->alive);
    EXPECT_FALSE(plain->alive);
    ASSERT_EQ(manager.LiveEmitterCount(), 1);  // only the death effect; the integer maximum leaves nothing
    for (uint16_t i = manager.LiveEmitters().First(); i != tessel::PoolIndexList::kNone;
         i = manager.LiveEmitters().Next(i)) {
        ParticleEmitter& e = manager.GetEmitter(i);
        if (!e.alive)
            continue;
        EXPECT_EQ(e.definition, manager.GetDefinition(1));
        EXPECT_EQ(e.GetPosition(), Vector3(1, 0, 0));
        EXPECT_EQ(e.velocity, Vector3());
        EXPECT_TRUE(scene.Contains(&e));
    }
}

TEST_F(EmitterTest, EmissionHappensOncePerUpdateWhenTheTimerReachesTheRate)
{
    Start({Definition("PS_emitRate = 0.01 PS_emitCount = 3")});
    ParticleEmitter* emitter = Spawn(0);
    struct Step {
        float dt;
        int particles;
    };
    // At most one emission an update, and the timer starts again after each.
    const Step steps[] = {{0.01f, 3}, {0.005f, 3}, {0.005f, 6}, {0.05f, 9}, {0.001f, 9}, {0.0f, 9}};
    for (const Step& step : steps) {
        manager.Update(step.dt, true);
        EXPECT_EQ(LiveParticles(), step.particles) << step.dt;
    }
    emitter->inView = false;  // culled: the timer runs, nothing is emitted
    manager.Update(0.02f, true);
    EXPECT_EQ(LiveParticles(), 9);
    EXPECT_EQ(emitter->emissionTimer, 0.0f);
}

TEST_F(EmitterTest, ParticlesStartInTheEmittersShape)
{
    Start({Definition("PS_emitterType = 1 PS_emitSpawnRadius = 2 PS_emitCount = 20 PS_emitRate = 0")});
    Spawn(0, Vector3(10, 1, 10));
    manager.Update(0.0f, false);
    ASSERT_EQ(LiveParticles(), 20);
    for (uint16_t i = manager.LiveParticles().First(); i != tessel::PoolIndexList::kNone;
         i = manager.LiveParticles().Next(i)) {
        const Vector3 offset = manager.GetParticle(i).position - Vector3(10, 1, 10);
        EXPECT_NEAR(math::Vector3Length(offset), 2.0f, 1e-3f);
        EXPECT_EQ(offset.y, 0.0f);
    }
}

TEST_F(EmitterTest, AFullParticlePoolReusesTheOldestParticlesOnce)
{
    Start({Definition("PS_emitCount = 1000 PS_emitRate = 0 PS_lifeTimeMin, PS_lifeTImeMax = 100, 100")});
    Spawn(0, Vector3(), Vector3(1, 0, 0));
    // One emission of 1000 a step, each a unit further along x: 6000 asked of a pool of 5000.
    for (int step = 0; step < 6; ++step)
        manager.Update(1.0f, true);
    const tessel::PoolIndexList& live = manager.LiveParticles();
    EXPECT_EQ(live.LiveCount(), 5000);
    EXPECT_EQ(live.FreeCount(), 0);
    std::set<uint16_t> seen;
    float lowestX = 1e9f;
    for (uint16_t i = live.First(); i != tessel::PoolIndexList::kNone; i = live.Next(i)) {
        EXPECT_TRUE(seen.insert(i).second) << "listed twice: " << i;
        lowestX = std::min(lowestX, manager.GetParticle(i).position.x);
    }
    EXPECT_EQ(seen.size(), 5000u);
    EXPECT_FLOAT_EQ(lowestX, 2.0f);  // the first emission (x = 1) was the one recycled
}

TEST_F(EmitterTest, AFullEmitterPoolAnswersWithADeadStandIn)
{
    Start({Definition("PS_emitterLiveForever = true")});
    std::vector<ParticleEmitter*> held;
    for (int i = 0; i < tessel::ParticleSystemManager::kEmitterCapacity; ++i)
        held.push_back(Spawn(0));
    const Vector3 where(3, 0, 3);
    ParticleEmitter* extra = Spawn(0, where);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(manager.IsStandIn(extra));
    EXPECT_FALSE(extra->alive);
    EXPECT_TRUE(extra->HasHit());
    EXPECT_EQ(extra->GetHitId(), -1);
    EXPECT_EQ(extra->GetPosition(), where);
    EXPECT_FALSE(scene.Contains(extra));
    // What callers do with an emitter is harmless on the stand-in.
    extra->acceleration = Vector3(0, -9.8f, 0);
    extra->followPosition = true;
    extra->followedPosition = &where;
    extra->Retire();
    extra->ClearHit();
    manager.Update(0.1f, true);
    EXPECT_EQ(manager.LiveEmitterCount(), tessel::ParticleSystemManager::kEmitterCapacity);
    // The next stand-in is made ready afresh.
    EXPECT_TRUE(Spawn(0)->HasHit());

    held.front()->Retire();
    Run(2, 0.1f);  // it dies, then goes back to the pool
    ParticleEmitter* again = Spawn(0);
    EXPECT_FALSE(manager.IsStandIn(again));
    EXPECT_EQ(again, held.front());
    EXPECT_TRUE(again->alive);
    EXPECT_FALSE(again->HasHit());
}

TEST_F(EmitterTest, AFreedEmitterIsReusedAfterEveryOtherFreeOne)
{
    Start({Definition("PS_emitterLiveForever = true")});
    ParticleEmitter* first = Spawn(0);
    first->Retire();
    Run(2, 0.1f);
    for (int i = 0; i < tessel::ParticleSystemManager::kEmitterCapacity - 1; ++i)
        EXPECT_NE(Spawn(0), first) << i;
    EXPECT_EQ(Spawn(0), first);
}

TEST_F(EmitterTest, UnloadingEndsEveryEmitterAndKeepsHeldPointersUsable)
{
    Start({Definition("PS_emitterLiveForever = true")});
    ParticleEmitter* held = Spawn(0);
    manager.Update(0.1f, true);
    ASSERT_GT(LiveParticles(), 0);
    manager.Unload();
    EXPECT_FALSE(scene.Contains(held));
    EXPECT_FALSE(held->alive);
    EXPECT_EQ(LiveParticles(), 0);
    held->Retire();  // a holder letting go after the unload touches valid memory
    EXPECT_TRUE(manager.IsStandIn(Spawn(0)));
}

}  // namespace
