// What scripts see of projectiles: the eight classes by name, each projectile handed to its initialiser with
// the methods of its class chain, and the class's own setters only where the class has them.
#include "ProjectileFixture.h"

#include "core/LuaLookup.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"
#include "gravelmarch/Game/ProjectileHoming.h"

#include <gtest/gtest.h>

#include <string>

using math::Vector3;

namespace {

// Drives projectiles from both sides of the Lua boundary: chunks passed to RunLua create
// projectiles or define global Init functions, and C++ then reads back what those scripts set. An
// initialiser has to be in place before AddProjectile, since its effects are read straight after
// that call. The number given to AddProjectile picks the initialiser, so 12 runs
// InitProjectileSpellMissile and 10 runs InitProjectileZombieImp.
class ProjectileScriptInterfaceTest : public ProjectileFixture {};

TEST_F(ProjectileScriptInterfaceTest, EveryProjectileClassIsReachableByNameAndMadeBare)
{
    // _G[name]() calls the class as a constructor, so the base methods are tried on an object that
    // was never added to the world. Calling a setter that a class lacks raises a Lua error, which
    // pcall turns into false. The closing collectgarbage collects the dropped objects while the
    // test still runs.
    RunLua("for _, name in ipairs({'Projectile', 'ProjectileSpellMeteor', 'ProjectileSpellEMP',\n"
           "    'ProjectileSpellMissile', 'ProjectileSpellSwarm', 'ProjectileRobotNautilus', 'ProjectileRobotGunner',\n"
           "    'ProjectileZombieImp', 'ProjectileZombieFlinger'}) do\n"
           "  assert(_G[name] ~= nil, name)\n"
           "  local p = _G[name]()\n"
           "  p:SetDamage(3)\n"
           "  local at = p:GetPosition()\n"
           "  local v = p:GetVelocity()\n"
           "  assert(at.x == 0 and at.y == 0 and at.z == 0 and v.x == 0, name .. ' is made without a body')\n"
           "end\n"
           "assert(pcall(function() ProjectileSpellMeteor():SetBlastRadius(2) end))\n"
           "assert(pcall(function() ProjectileSpellEMP():SetBlastRadius(2) end))\n"
           "assert(pcall(function() ProjectileSpellSwarm():SetTurnToRate(2) end))\n"
           "assert(not pcall(function() ProjectileRobotGunner():SetTurnToRate(2) end))\n"
           "assert(not pcall(function() ProjectileSpellMissile():SetBlastRadius(2) end))\n"
           "collectgarbage()\n");
}

TEST_F(ProjectileScriptInterfaceTest, EachInitialiserReceivesItsProjectileWithItsSetters)
{
    // Each initialiser leaves a flag in seen, so the last chunk can tell that the EMP's ran
    // although C++ reads no value of it.
    RunLua("seen = {}\n"
           "function InitProjectileSpellMissile(p)\n"
           "  p:SetTurnToRate(2.5); p:SetRange(90); p:SetSpeed(12); p:SetDamage(33)\n"
           "  seen.missile = true\n"
           "end\n"
           "function InitProjectileSpellEMP(p) p:SetBlastRadius(9); p:SetSpeed(20); seen.emp = true end\n"
           "function InitProjectileZombieImp(p) p:SetDamage(4); p:SetRange(10); p:SetSpeed(5); seen.imp = true end\n");
    auto* missile =
        dynamic_cast<ProjectileHoming*>(World().AddProjectile(12, Vector3(0, 3, 0), Vector3(1, 0, 0), -1, -1));
    ASSERT_NE(missile, nullptr);
    EXPECT_FLOAT_EQ(missile->GetTurnToRate(), 2.5f);
    EXPECT_FLOAT_EQ(missile->GetRange(), 90.0f);
    EXPECT_FLOAT_EQ(missile->GetSpeed(), 12.0f);
    EXPECT_EQ(missile->GetDamage(), 33);
    Projectile* imp = World().AddProjectile(10, Vector3(0, 3, 0), Vector3(1, 0, 0), -1, -1);
    EXPECT_EQ(imp->GetDamage(), 4);
    // Speed 5 along the unit direction (1, 0, 0) gives a velocity of length 5.
    EXPECT_NEAR(math::Vector3Length(imp->GetVelocity()), 5.0f, 1e-5f);
    World().AddProjectile(16, Vector3(0, 3, 0), Vector3(10, 0, 0), -1, -1);
    RunLua("assert(seen.missile and seen.emp and seen.imp)");
}

TEST_F(ProjectileScriptInterfaceTest, AFailingInitialiserIsReportedAndTheProjectileFliesWithWhatItGot)
{
    // SetSpeed comes before error, so its effect is already in place when the script aborts. The
    // nil covers the other case, no initialiser at all.
    RunLua("function InitProjectileRobotGunner(p) p:SetSpeed(10); error('broken on purpose') end\n"
           "InitProjectileZombieFlinger = nil\n");
    Projectile* gunner = World().AddProjectile(14, Vector3(0, 3, 0), Vector3(1, 0, 0), -1, -1);
    ASSERT_NE(gunner, nullptr);
    EXPECT_NEAR(math::Vector3Length(gunner->GetVelocity()), 10.0f, 1e-5f);
    Projectile* flinger = World().AddProjectile(9, Vector3(0, 3, 0), Vector3(1, 0, 0), -1, -1);
    ASSERT_NE(flinger, nullptr);
    EXPECT_EQ(flinger->GetDamage(), 0);
    EXPECT_EQ(flinger->GetVelocity(), Vector3()) << "no speed was set";
    Step(1.0f / 60.0f);
    EXPECT_EQ(Projectiles().size(), 2u) << "both go on as far as they got";
}

}  // namespace
