// What a projectile does when the objects it names leave the world, and that nothing it held is touched after
// it or they are gone: its shooter and target are named by id, its emitter is let go of once it ends, and a
// script that kept it meets an error instead of freed memory. The sanitizer build runs these too.
#include "ProjectileFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using math::Vector3;

namespace {

constexpr float kTick = 1.0f / 60.0f;

// Every test starts on flat ground at height 0, so a shot that misses can still come down on
// something.
class ProjectileLifetimeTest : public ProjectileFixture {
protected:
    void SetUp() override
    {
        ProjectileFixture::SetUp();
        LayFlatGround();
    }

    void RunUntilNoProjectiles()
    {
        // Gives up after 600 ticks, ten seconds of game time, without failing, so callers check
        // the outcome themselves. The extra tick after the loop lets damage posted during the last
        // one be worked off.
        for (int tick = 0; tick < 60 * 10 && !Projectiles().empty(); ++tick)
            ServerTick(kTick);
        ServerTick(kTick);
    }
};

TEST_F(ProjectileLifetimeTest, AShotWhoseTargetLeavesInFlightFliesOnAndEndsWithoutDamage)
{
    for (const char* type : {"ZOMBIE_FLINGER", "ROBOT_NAUTILUS"}) {
        SCOPED_TRACE(type);
        // Each shooter type gets an empty world, so leftovers of the previous round cannot keep
        // the loop below running or post damage.
        World().ClearAllObjects();
        BaseUnit* shooter = AddTyped(type, 0, Vector3(0, 0, 0));
        BaseUnit* target = AddTyped("ROBOT_CRAWLER", 1, Vector3(25, 0, 0));
        ServerTick(kTick);
        // The id is copied while the target exists; after RemoveObject the pointer must not be
        // used.
        const int targetId = target->GetObjectID();
        shooter->AttackObject(targetId);
        ServerTick(kTick);
        World().RemoveObject(targetId);
        int damages = 0;
        for (int tick = 0; tick < 60 * 10 && !Projectiles().empty(); ++tick) {
            // Posted events are read before each tick because a tick works them off; a single look
            // at the end would miss the earlier ones.
            damages += static_cast<int>(PostedDamages().size());
            ServerTick(kTick);
        }
        EXPECT_TRUE(Projectiles().empty()) << "it ended on the ground or beyond its range";
        EXPECT_EQ(damages, 0);
    }
}

TEST_F(ProjectileLifetimeTest, AShotWhoseShooterLeavesInFlightStillStrikesTheEnemy)
{
    BaseUnit* shooter = AddTyped("ROBOT_GUNNER", 0, Vector3(0, 0, 0));
    BaseUnit* target = AddTyped("ZOMBIE_MAGGOT", 1, Vector3(20, 0, 0));
    ServerTick(kTick);
    const int targetId = target->GetObjectID();
    shooter->AttackObject(targetId);
    ServerTick(kTick);
    World().RemoveObject(shooter->GetObjectID());
    RunUntilNoProjectiles();
    // The target is looked up again by id, and the assertion stops the test before AccessObject is
    // asked for a unit that is gone. Only a loss of health is checked, not its amount.
    ASSERT_TRUE(World().ObjectExists(targetId));
    EXPECT_LT(World().AccessObject(targetId)->GetCurrentHealth(), World().AccessObject(targetId)->GetStatMaxHealth());
}

TEST_F(ProjectileLifetimeTest, ClearingTheWorldRetiresTheEmittersOfEveryShot)
{
    BaseUnit* shooter = AddTyped("ZOMBIE_IMP", 0, Vector3(0, 0, 0));
    BaseUnit* target = AddTyped("ROBOT_SCRAPPER", 1, Vector3(30, 0, 0));
    ServerTick(kTick);
    shooter->AttackObject(target->GetObjectID());
    // This second shot is put in directly, beside the one the imp fires during the next tick,
    // which makes the two emitters expected below.
    World().AddProjectile(12, Vector3(0, 10, 0), Vector3(0, 0, 1), shooter->GetObjectID(), target->GetObjectID());
    ServerTick(kTick);
    // The emitters are collected before the clear because the projectiles that lead to them are
    // destroyed by it. The emitters belong to the particle system and can still be read
    // afterwards.
    std::vector<tessel::ParticleEmitter*> emitters;
    for (Projectile* p : Projectiles())
        emitters.push_back(p->GetEmitter());
    ASSERT_EQ(emitters.size(), 2u);
    World().ClearAllObjects();
    EXPECT_TRUE(Projectiles().empty());
    // Retiring takes two steps: clearing the world switches collision off at once, while alive
    // drops only when the particle system next updates.
    for (tessel::ParticleEmitter* emitter : emitters)
        EXPECT_FALSE(emitter->collidable) << "retired";
    World().Update(kTick);
    for (tessel::ParticleEmitter* emitter : emitters)
        EXPECT_FALSE(emitter->alive) << "ended by the particle system";
}

TEST_F(ProjectileLifetimeTest, AnEmitterThatEndedIsNeverTouchedAgainOnceThePoolHandsItOut)
{
    const Vector3 above(0, 200, 0);
    auto meteor = std::make_unique<ProjectileSpellMeteor>(above, Vector3(0, -1, 0));
    tessel::ParticleEmitter* body = meteor->GetEmitter();
    ASSERT_NE(body, nullptr);
    // A short finite life lets the particle system end the body by itself while the meteor still
    // points to it.
    body->livesForever = false;
    body->lifetime = 0.05f;
    RunTicks(5);
    ASSERT_FALSE(body->alive) << "its life time ran out";
    // The test owns this meteor and the registry does not know it, so it moves only when updated
    // by hand. This update finds the body dead, spends the meteor and drops its pointer.
    meteor->Update(kTick);
    EXPECT_FALSE(meteor->IsAlive()) << "a meteor without its body is spent";
    EXPECT_EQ(meteor->GetEmitter(), nullptr);

    // The pool takes the emitter back and may hand it to the next effect: it must stay that effect's.
    tessel::ParticleSystemManager* particles = World().GetParticleSystemManager();
    std::vector<tessel::ParticleEmitter*> spawned;
    // Nothing is assumed about the order in which slots are reused: emitters are spawned until the
    // old address comes back, at most one pool's worth. If it never does, the assertion after the
    // loop fails.
    for (int i = 0; i < tessel::ParticleSystemManager::kEmitterCapacity; ++i) {
        RunTicks(1);
        tessel::ParticleEmitter* e = World().SpawnEmitter(0, Vector3(0, 50, 0), Vector3());
        spawned.push_back(e);
        if (e == body)
            break;
    }
    ASSERT_EQ(spawned.back(), body) << "the slot was handed out again";
    // Both an update and the destruction of the spent meteor are tried while its former slot
    // belongs to another effect.
    meteor->Update(kTick);
    meteor.reset();
    EXPECT_TRUE(body->alive);
    // An age of the largest float is the mark of a retired emitter, so it would show that the
    // meteor had reached into the slot.
    EXPECT_NE(body->age, std::numeric_limits<float>::max()) << "not retired by the meteor that held it before";
    for (tessel::ParticleEmitter* e : spawned)
        if (!particles->IsStandIn(e))
            e->Retire();
}

TEST_F(ProjectileLifetimeTest, WithThePoolExhaustedEveryProjectileIsSpentAtItsFirstUpdateWithoutEffect)
{
    // The pool's stand-in is dead and has a ground hit recorded: a meteor must not take it for an impact.
    const int near = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(0, 0, 0))->GetObjectID();
    const int shooter = AddUnit("CLASS_RANGED_UNIT", 0, Vector3(3, 0, 0))->GetObjectID();
    tessel::ParticleSystemManager* particles = World().GetParticleSystemManager();
    std::vector<tessel::ParticleEmitter*> filling;
    for (int i = 0; i <= tessel::ParticleSystemManager::kEmitterCapacity; ++i) {
        tessel::ParticleEmitter* e = World().SpawnEmitter(0, Vector3(0, 50, 0), Vector3());
        if (particles->IsStandIn(e))
            break;
        filling.push_back(e);
    }
    // The meteor starts one unit above the melee unit and heads down, so a falsely recognised
    // impact would happen right beside it.
    ProjectileSpellMeteor meteor(Vector3(0, 1, 0), Vector3(0, -1, 0));
    Projectile* shot = World().AddProjectile(14, Vector3(3, 2, 0), Vector3(-1, 0, 0), shooter, -1);
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(particles->IsStandIn(meteor.GetEmitter()));
    meteor.Update(kTick);
    EXPECT_FALSE(meteor.IsAlive());
    EXPECT_TRUE(meteor.IsFalling()) << "no impact";
    // The shot belongs to the registry, so it gets its first update from the world's step, unlike
    // the meteor above.
    Step(kTick);
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_TRUE(PostedDamages().empty());
    EXPECT_TRUE(World().ObjectExists(near));
    for (tessel::ParticleEmitter* e : filling)
        e->Retire();
}

TEST_F(ProjectileLifetimeTest, AWorldWithoutParticlesGivesNoBodyAndTheProjectileIsSpent)
{
    // Kept so that the world can be given its manager back at the end.
    tessel::ParticleSystemManager* particles = World().GetParticleSystemManager();
    World().SetParticleSystemManager(nullptr);
    {
        // The inner scope destroys the pulse while the world still has no particle system, so its
        // destructor has to cope with that as well.
        ProjectileSpellEMP pulse(Vector3(0, 4, 0), Vector3(20, 0, 0), -1);
        EXPECT_EQ(pulse.GetEmitter(), nullptr);
        pulse.Update(kTick);
        EXPECT_FALSE(pulse.IsAlive());
        Projectile* shot = World().AddProjectile(9, Vector3(0, 2, 0), Vector3(1, 0, 0), -1, -1);
        ASSERT_NE(shot, nullptr);
        // Without an emitter the shot reports its starting point, and a velocity of zero although
        // it was sent along x.
        EXPECT_EQ(shot->GetPosition(), Vector3(0, 2, 0));
        EXPECT_EQ(shot->GetVelocity(), Vector3());
        World().Update(kTick);
        EXPECT_TRUE(Projectiles().empty());
    }
    World().SetParticleSystemManager(particles);
}

TEST_F(ProjectileLifetimeTest, AScriptThatKeptAProjectileGetsAnErrorOnceItIsGone)
{
    struct Kept {
        const char* initialiser;
        int kind;
    };
    // Each entry pairs a Lua initialiser with the projectile kind that runs it.
    for (const Kept& k : {Kept{"InitProjectileZombieFlinger", 9}, Kept{"InitProjectileSpellMissile", 12}}) {
        SCOPED_TRACE(k.initialiser);
        const std::string name = k.initialiser;
        // The initialiser is wrapped so that the script stores the projectile it receives and then
        // carries on as before. Because of "kept or p" only the first one is stored, so the
        // projectile added later does not replace it.
        RunLua("kept = nil\nlocal init = " + name + "\n" + name + " = function(p) kept = kept or p; init(p) end\n");
        BaseUnit* shooter = AddTyped("ZOMBIE_FLINGER", 0, Vector3(0, 0, 0));
        Projectile* projectile =
            World().AddProjectile(k.kind, Vector3(0, 3, 0), Vector3(1, 0, 0), shooter->GetObjectID(), -1);
        ASSERT_NE(projectile, nullptr);
        RunLua("assert(kept ~= nil, 'nothing kept')\nkept:SetDamage(7)\nkeptX = kept:GetPosition().x");
        EXPECT_EQ(projectile->GetDamage(), 7) << "while it flies the kept value reaches it";
        // A hit on no object, id -1, ends the shot in the next tick, which removes it from the
        // registry.
        InjectHit(*projectile, -1);
        ServerTick(kTick);
        ASSERT_TRUE(Projectiles().empty());
        // Another projectile may take the memory; the kept value must not reach it.
        World().AddProjectile(k.kind, Vector3(0, 3, 0), Vector3(1, 0, 0), shooter->GetObjectID(), -1);
        // Each call runs under pcall and only successes are counted, so 0 means that all three
        // raised an error.
        RunLua("keptCalls = 0\n"
               "for _, call in ipairs({function() return kept:GetPosition() end,\n"
               "                       function() kept:SetDamage(1) end,\n"
               "                       function() kept:SetRange(1) end}) do\n"
               "  if pcall(call) then keptCalls = keptCalls + 1 end\n"
               "end\nkept = nil\n");
        EXPECT_EQ(tessel::GetLuaInt("keptCalls"), 0);
        // Had the stale value reached the newcomer, SetDamage(1) would have left its damage at 1.
        EXPECT_NE(Projectiles()[0]->GetDamage(), 1);
        World().ClearAllObjects();
    }
}

}  // namespace
