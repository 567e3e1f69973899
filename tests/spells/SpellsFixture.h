#pragma once
// The projectiles fixture with the spell manager: the real content's spells, summons and heroes on a stepped
// clock, a server tick in the server's order (spells first), helpers that make heroes of a level and units at a
// place, and readers of what casts posted.
#include "projectiles/ProjectileFixture.h"

#include "core/Math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace tessel {
class AtmosphereSun;
class Environment;
}  // namespace tessel

class HeroUnit;
class SpellManager;
class Spell;

class SpellsFixture : public ProjectileFixture {
public:
    SpellsFixture();
    ~SpellsFixture() override;

protected:
    static constexpr float kTick = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    SpellManager& Spells();
    // Spells, statuses, events, formations, objects, as the game server ticks (the clock first).
    void Tick(float dt = kTick);
    void Ticks(int count, float dt = kTick);
    // A client's frame has the same order; the name says which side a test runs.
    void ClientTick(float dt = kTick) { Tick(dt); }

    // A hero of the type from its initialiser, raised to the level (its experience set and the level climbed).
    HeroUnit* MakeHero(const char* typeGlobal, int player, const math::Vector3& position, int level);
    // Moves the object's node there (the test's own hand, not a client's report).
    void PlaceAt(int id, const math::Vector3& position);
    // A probe unit of the class with plenty of health.
    int MakeUnit(const char* classGlobal, int player, const math::Vector3& position, int health = 1000);
    // The result a check gave, as the name of the check global that holds it ("?" for none).
    static std::string CheckName(int result);
    // The one running spell (null when there is none or more than one).
    Spell* OnlySpell();
    // Live emitters of the particle definition.
    int LiveEmittersOf(int systemIndex);
    // DAMAGE_OBJECT events posted for the id (not yet worked off).
    int DamageEventsFor(int id) const;
    int NodesInScene();
    // A retired emitter ends with its death effect (a burst, a flash), which lives well under a second on its
    // own; counts are compared once those have gone.
    void LetDeathEffectsEnd() { Ticks(static_cast<int>(2.0f / kTick)); }
    // A level's sky as a client holds it (sun intensity 100, turbidity 8), for the ion strike's flash.
    void GiveTheClientALevelSky();
    tessel::AtmosphereSun& Sun();

private:
    std::unique_ptr<tessel::Environment> m_environment;
};
