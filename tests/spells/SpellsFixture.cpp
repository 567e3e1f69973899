/*
 * Runs spell tests against the real managers by stepping a clock and then updating each manager in
 * a fixed order. Tests make heroes and units through the helpers, cast through Spells(), advance
 * with Tick or Ticks, and read the outcome from the active spells, the particle pool, the posted
 * events or the scene. The managers outlive a single test, so SetUp resets what an earlier one may
 * have changed and TearDown clears the spells before the base fixture takes its turn.
 */
#include "SpellsFixture.h"

#include "core/LuaLookup.h"
#include "core/Math/Random.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/SpellManager.h"
#include "gravelmarch/Game/StatusManager.h"

#include <cstdint>

// Defined here rather than in the header, where Environment is only declared: the unique_ptr
// member needs the complete type to destroy it.
SpellsFixture::SpellsFixture() = default;
SpellsFixture::~SpellsFixture() = default;

void SpellsFixture::SetUp()
{
    ProjectileFixture::SetUp();
    // As the bootstrap wires it (another test may have cleared it).
    ConnectSpellCasting();
    // A fixed seed makes the random draws repeat from run to run, and the faction is cleared
    // because a test may have left one set.
    math::SeedRand(7);
    RunLua("CURRENT_HERO_FACTION = nil");
}

void SpellsFixture::TearDown()
{
    Spells().ClearSpells();
    // The world holds a plain pointer to the environment, so it must let go before the reset frees
    // it.
    World().SetEnvironment(nullptr);
    m_environment.reset();
    ProjectileFixture::TearDown();
}

SpellManager& SpellsFixture::Spells()
{
    return *GetSpellMgr();
}

void SpellsFixture::Tick(float dt)
{
    // Whole nanoseconds, rounded down: a 60 Hz frame's length in a float rounds up, and six of them must not
    // add up to more than 0.1 s.
    clock.Step(static_cast<std::int64_t>(static_cast<double>(dt) * 1e9));
    // An event that a spell posts here is worked off by the event manager in the same tick. A test
    // that wants to see it still posted calls Spells().Update() by itself.
    Spells().Update();
    Statuses().Update();
    Events().Update();
    Formations().UpdateFormations();
    World().Update(dt);
}

void SpellsFixture::Ticks(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        Tick(dt);
}

HeroUnit* SpellsFixture::MakeHero(const char* typeGlobal, int player, const math::Vector3& position, int level)
{
    const int id = World().AddObject(Enum(typeGlobal), player, position, -1);
    auto* hero = dynamic_cast<HeroUnit*>(World().AccessObject(id));
    if (hero == nullptr)
        return nullptr;
    // A negative requirement counts as no experience. The loop below stops at the level, or after
    // level + 1 updates, so a hero that cannot climb that far comes back at a lower level instead
    // of hanging the test.
    hero->SetExperience(hero->GetLevelRequirement(level - 1) >= 0 ? hero->GetLevelRequirement(level - 1) : 0);
    // One level per update of the hero.
    for (int i = 0; i <= level && hero->GetLevel() < level; ++i)
        hero->Update(0.0f);
    return hero;
}

void SpellsFixture::PlaceAt(int id, const math::Vector3& position)
{
    IBaseObject* object = World().AccessObject(id);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(object, nullptr);
    object->SetNodePosition(position);
}

int SpellsFixture::MakeUnit(const char* classGlobal, int player, const math::Vector3& position, int health)
{
    ProbeUnit* unit = AddUnit(classGlobal, player, position);
    unit->SetStatMaxHealth(health);
    unit->SetCurrentHealth(health);
    return unit->GetObjectID();
}

std::string SpellsFixture::CheckName(int result)
{
    for (const char* name : {"CHECK_ALLOWED", "CHECK_HERO_DEAD", "CHECK_HERO_IMMOBILE", "CHECK_NOT_FOUND",
                             "CHECK_NOT_ENOUGH_ENERGY", "CHECK_NOT_ENOUGH_POWER_CELLS", "CHECK_OUT_OF_RANGE",
                             "CHECK_INVALID_TARGET"}) {
        if (result == Enum(name))
            return name;
    }
    return "?";
}

Spell* SpellsFixture::OnlySpell()
{
    const auto& spells = Spells().GetActiveSpells();
    // The pointer is borrowed from the active list and is good only while the spell stays there.
    return spells.size() == 1 ? spells.front().get() : nullptr;
}

int SpellsFixture::LiveEmittersOf(int systemIndex)
{
    tessel::ParticleSystemManager& particles = *World().GetParticleSystemManager();
    int count = 0;
    for (uint16_t i = particles.LiveEmitters().First(); i != tessel::PoolIndexList::kNone;
         i = particles.LiveEmitters().Next(i)) {
        const tessel::ParticleEmitter& emitter = particles.GetEmitter(i);
        count += emitter.alive && emitter.systemId == systemIndex ? 1 : 0;
    }
    return count;
}

int SpellsFixture::DamageEventsFor(int id) const
{
    int count = 0;
    for (const PostedDamage& damage : PostedDamages())
        count += damage.targetId == id ? 1 : 0;
    return count;
}

int SpellsFixture::NodesInScene()
{
    return static_cast<int>(GetScene().GetNodes().size());
}

void SpellsFixture::GiveTheClientALevelSky()
{
    m_environment = std::make_unique<tessel::Environment>(&GetScene());
    m_environment->GetAtmosphere()->GetSun().Set(1.2f, 1.5f, 100.0f, 8.0f);
    World().SetEnvironment(m_environment.get());
}

tessel::AtmosphereSun& SpellsFixture::Sun()
{
    // Needs GiveTheClientALevelSky first, since there is no environment before it.
    return m_environment->GetAtmosphere()->GetSun();
}
