// Ten minutes of game time in which both heroes cast every spell they know, one after another, over and over,
// half of it on the authority and half on a client, with the units and summons coming and going around them.
// Whatever the spells made (models in the scene, emitters, projectiles, summoned units) must be gone once the
// spells are cleared and the world emptied; the sanitizer build of this suite also sees every allocation freed.
#include "SpellsFixture.h"

#include "core/Renderer/ParticleSystemManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Spell.h"
#include "gravelmarch/Game/SpellManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using math::Vector3;

namespace {

class SpellLoopTest : public SpellsFixture {
protected:
    static constexpr float kStep = 1.0f / 30.0f;
    static constexpr float kGameSeconds = 600.0f;
    // The authority and a client take turns this often.
    static constexpr float kSideSeconds = 60.0f;
    static constexpr int kToughness = 1000000;

    struct Cast {
        const char* spell;
        std::function<bool(int player)> cast;
    };

    void SetUp() override
    {
        SpellsFixture::SetUp();
        LayFlatGround();
        GiveTheClientALevelSky();
        LetDeathEffectsEnd();  // of whatever ran before
        emptyNodes = NodesInScene();
        robot = MakeHero("ROBOT_QUADE", 0, Vector3(0, 0, 0), 4);
        zombie = MakeHero("ZOMBIE_KAI", 1, Vector3(0, 0, -5), 4);
        ASSERT_NE(robot, nullptr);
        ASSERT_NE(zombie, nullptr);
        keep = {robot->GetObjectID(), zombie->GetObjectID()};
    }

    // The units spells are cast at, made again when a spell or a fight has taken them away; summoned units
    // are sent away so that they do not pile up.
    void ResetTargets()
    {
        for (const auto& [id, object] : std::map<int, IBaseObject*>(World().GetObjects())) {
            if (keep.count(id) == 0 && id != robotUnit && id != zombieUnit && id != node)
                World().RemoveObject(id);
        }
        robotUnit = Remade(robotUnit, [this] { return MakeUnit("CLASS_MELEE_UNIT", 0, Vector3(-10, 0, 10), kToughness); });
        zombieUnit = Remade(zombieUnit, [this] { return MakeUnit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, 10), kToughness); });
        node = Remade(node, [this] { return AddEnergyNode(-1, Vector3(0, 0, 15)); });
        // The meteor throws the heroes about; they cast from where they began.
        PlaceAt(robot->GetObjectID(), Vector3(0, 0, 0));
        PlaceAt(zombie->GetObjectID(), Vector3(0, 0, -5));
        for (HeroUnit* hero : {robot, zombie}) {
            if (!hero->IsAlive())
                hero->Revive();
            hero->SetCurrentHealth(hero->GetStatMaxHealth());
            hero->SetEnergy(hero->GetStatMaxEnergy());
            hero->SetNumPowerCells(5);
        }
    }

    int Remade(int id, const std::function<int()>& make)
    {
        IBaseObject* object = World().AccessObject(id);
        if (object == nullptr)
            return make();
        object->SetHealthByRule(object->GetStatMaxHealth());
        return id;
    }

    bool IsCasting(const HeroUnit* hero) const
    {
        for (const auto& spell : GetSpellMgr()->GetActiveSpells()) {
            if (spell->GetCaster() == hero)
                return true;
        }
        return false;
    }

    std::vector<Cast> RobotCasts()
    {
        return {
            {"SPELL_HASTE", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_HASTE"), robotUnit); }},
            {"SPELL_MISSILE", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_MISSILE"), zombieUnit); }},
            {"SPELL_LIGHTNING", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_LIGHTNING"), zombieUnit); }},
            {"SPELL_CAPTURE", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_CAPTURE"), node); }},
            {"SPELL_SUMMON", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_SUMMON"), Enum("ROBOT_CRAWLER")); }},
            {"SPELL_EMP", [this](int p) { return Spells().CastPositionSpell(p, Enum("SPELL_EMP"), Vector3(20, 0, 5)); }},
            {"SPELL_ION_STRIKE",
             [this](int p) { return Spells().CastPositionSpell(p, Enum("SPELL_ION_STRIKE"), Vector3(12, 0, 12)); }},
        };
    }

    std::vector<Cast> ZombieCasts()
    {
        return {
            {"SPELL_HEAL", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_HEAL"), zombieUnit); }},
            {"SPELL_SWARM", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_SWARM"), robotUnit); }},
            {"SPELL_CONVERT", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_CONVERT"), node); }},
            {"SPELL_METEOR",
             [this](int p) { return Spells().CastPositionSpell(p, Enum("SPELL_METEOR"), Vector3(-15, 0, 5)); }},
            {"SPELL_SUMMON", [this](int p) { return Spells().CastSpell(p, Enum("SPELL_SUMMON"), Enum("ZOMBIE_MAGGOT")); }},
        };
    }

    HeroUnit* robot = nullptr;
    HeroUnit* zombie = nullptr;
    std::set<int> keep;
    int robotUnit = -1;
    int zombieUnit = -1;
    int node = -1;
    int emptyNodes = 0;
};

TEST_F(SpellLoopTest, TenMinutesOfEveryCastLeaveNothingBehindOnceTheSpellsAreCleared)
{
    ResetTargets();
    const std::vector<Cast> robotCasts = RobotCasts();
    const std::vector<Cast> zombieCasts = ZombieCasts();
    std::size_t robotNext = 0;
    std::size_t zombieNext = 0;
    std::map<std::string, int> cast;
    const int steps = static_cast<int>(kGameSeconds / kStep);
    const int stepsPerSide = static_cast<int>(kSideSeconds / kStep);
    for (int step = 0; step < steps; ++step) {
        if (step % stepsPerSide == 0)
            SetLocalPlayer((step / stepsPerSide) % 2 == 0 ? -1 : 0);
        if (step % 30 == 0)
            ResetTargets();
        // A hero casts its next spell once its last one has run out.
        if (!IsCasting(robot)) {
            const Cast& next = robotCasts[robotNext++ % robotCasts.size()];
            cast[next.spell] += next.cast(0) ? 1 : 0;
        }
        if (!IsCasting(zombie)) {
            const Cast& next = zombieCasts[zombieNext++ % zombieCasts.size()];
            cast[next.spell] += next.cast(1) ? 1 : 0;
        }
        Tick(kStep);
    }
    for (const char* spell : {"SPELL_HASTE", "SPELL_HEAL", "SPELL_CONVERT", "SPELL_CAPTURE", "SPELL_MISSILE",
                              "SPELL_SWARM", "SPELL_LIGHTNING", "SPELL_EMP", "SPELL_METEOR", "SPELL_ION_STRIKE",
                              "SPELL_SUMMON"})
        EXPECT_GE(cast[spell], 5) << spell << " ran a few times at least";

    Spells().ClearSpells();
    EXPECT_EQ(Spells().GetActiveSpellCount(), 0u);
    EXPECT_EQ(Spells().GetFollowers().Count(), 0u);
    World().ClearAllObjects();
    LetDeathEffectsEnd();
    EXPECT_EQ(World().GetParticleSystemManager()->LiveEmitterCount(), 0) << "no emitter left";
    EXPECT_EQ(NodesInScene(), emptyNodes) << "no model or emitter left in the scene";
    EXPECT_TRUE(World().GetProjectiles().empty());
    EXPECT_TRUE(World().GetObjects().empty());
}

}  // namespace
