#pragma once
// Each player's hero. Its player steers it directly (rotate and move flags that last one update),
// it owns the player's energy (spent on spells, refilled from energy nodes and energy units),
// gains experience and levels that unlock spells, carries power cells for summoning, and when it
// dies it stays in the world: frozen for DEATH_DURATION seconds, then free to roam, and revived
// by the authority once its energy has refilled to REVIVE_ENERGY_FRACTION of the maximum.
//
// The level table has NUM_LEVELS - 1 entries (at least one); entry i is the experience needed
// to go from level i to i + 1. Entry 0 is 0; the others stay out of reach until the hero's
// initialiser sets them, and CheckLevelTable reports a table left short.
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/UnitStateMachine.h"

#include <map>
#include <string>
#include <vector>

namespace tessel {
class AnimatedMeshInstance;
class ParticleEmitter;
}

class HeroUnit : public BaseUnit {
public:
    // Movement-animation states.
    enum Movement { kStill = 0, kForward = 1, kBackward = 2 };

    struct CameraEffect {
        float shakeDuration = 0.0f;
        float shakeValue = 0.0f;
        float positionAmplitude = 0.0f;
        float rotationAmplitude = 0.0f;
    };

    HeroUnit();
    ~HeroUnit() override;

    void Update(float dt) override;
    // Its own state tables; the defend id is left as it is.
    void ChangeState(int state) override;
    // "StateHeroUnitIdle" on both sides.
    void EnterInitialState() override;
    void Destroy() override;
    void UpdateAnimation(float dt) override;
    int GetNumPowerCells() const override { return m_powerCells; }

    // Raises the flag an input constant names (INPUT_ROTATE_HERO_LEFT, ...); others do nothing.
    void SetInputFlag(int input);
    bool IsLocalHero() const { return m_localHero; }
    void SetLocalHero(bool local) { m_localHero = local; }
    int GetMovementState() const { return m_movement; }

    // energy += v, capped at the maximum (not floored).
    void AddEnergy(float v);
    // energy -= v, floored at 0 (not capped).
    void UseEnergy(float v);
    float GetEnergy() const { return m_energy; }
    void SetEnergy(float energy) { m_energy = energy; }
    float GetStatMaxEnergy() const { return m_maxEnergy; }
    // Sets both the maximum and the current energy.
    void SetStatMaxEnergy(float energy);

    void AddExperience(int v) { m_experience += v; }
    int GetExperience() const { return m_experience; }
    void SetExperience(int experience) { m_experience = experience; }
    int GetLevel() const { return m_level; }
    // NUM_LEVELS as read at construction (at least 1): levels run 0 .. GetLevelCount() - 1.
    int GetLevelCount() const { return m_levelCount; }
    // Stored for 0 <= level <= NUM_LEVELS - 2, else ignored.
    void SetLevelRequirement(int level, int experience);
    // The stored value, -1 outside the table.
    int GetLevelRequirement(int level) const;
    // Reports on standard error (once per hero type) when NUM_LEVELS is missing or below 2, or
    // when the initialiser left an entry of the table unset; true when the table is whole.
    bool CheckLevelTable(const char* initialiser) const;

    void AddKnownSpell(int spell, int level) { m_knownSpells[spell] = level; }
    // True when the spell is in the known-spell table at the hero's level or below.
    bool KnowsSpell(int spell) const;
    // Appends, in ascending spell order, every known spell that becomes available at that level.
    void GetKnownSpells(int level, std::vector<int>& out) const;

    void SetNumPowerCells(int cells) { m_powerCells = cells; }
    float GetPickUpRange() const { return m_pickUpRange; }
    void SetPickUpRange(float range) { m_pickUpRange = range; }

    void SetCameraEffect(float shakeDuration, float shakeValue, float positionAmplitude, float rotationAmplitude);
    // Returns the pending flag and clears it; the values stay readable.
    bool TakeCameraEffect();
    const CameraEffect& GetCameraEffect() const { return m_cameraEffect; }

    void RaiseSummonFlag() { m_summonPending = true; }
    bool TakeSummonFlag();
    // Where summoned units appear: in front of the hero by SUMMONING_DISTANCE.
    math::Vector3 GetSummonPosition() const;

    // The casting glow: on a client, system 23 at a robot hero, 24 at each wrist of a zombie hero.
    void SetCastEffect(bool on);
    bool IsCastEffectOn() const { return m_castEffect; }
    tessel::ParticleEmitter* GetLeftCastEmitter() const { return m_leftEmitter; }
    tessel::ParticleEmitter* GetRightCastEmitter() const { return m_rightEmitter; }

    // Full health and alive again.
    void Revive();
    // True from death until the freeze of DEATH_DURATION has passed.
    bool IsDeathFrozen() const { return m_deathFrozen; }

    UnitStateMachine<HeroUnit>& GetStateMachine() { return m_machine; }

protected:
    void UpdateMovement(float dt);
    void SteerLocalHero(float dt);
    // How fast the slope under the hero lets it go: 1.2 at most on level ground or downhill,
    // the normal's height uphill, and 0 where it is too steep to climb.
    float SlopeFactor() const;
    void UpdateDeath();
    void RetireCastEmitters();
    // A zombie hero's glowing wrists follow their bones (clients with a skeleton only).
    void UpdateWrists();
    bool IsOnClient() const;
    // Hides or shows the node of a hero that is not the local one.
    void ShowAsOtherHero(bool visible);
    // The local hero's screen takes that pass of the post-process (not on a device of 1.1 shaders, whose
    // post-process has only the normal pass).
    void SetLocalScreenPass(uint32_t pass);

    UnitStateMachine<HeroUnit> m_machine;
    int m_movement = kStill;
    bool m_localHero = false;
    bool m_rotateRight = false;
    bool m_rotateLeft = false;
    bool m_moveForward = false;
    bool m_moveBackward = false;
    float m_maxEnergy = 0.0f;
    float m_energy = 0.0f;
    float m_summoningDistance;
    int m_level = 0;
    int m_experience = 0;
    int m_levelCount;
    std::vector<int> m_levelRequirements;
    bool m_castEffect = false;
    std::map<int, int> m_knownSpells;
    int m_powerCells = 0;
    float m_pickUpRange = 0.0f;
    bool m_cameraEffectPending = false;
    CameraEffect m_cameraEffect;
    math::Vector3 m_leftWrist;
    math::Vector3 m_rightWrist;
    tessel::ParticleEmitter* m_leftEmitter = nullptr;
    tessel::ParticleEmitter* m_rightEmitter = nullptr;
    bool m_summonPending = false;
    // Set by Destroy; while set the hero cannot act, whatever a spell says.
    bool m_deathFrozen = false;
};
