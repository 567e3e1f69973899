#pragma once
// A running spell: what SpellManager makes when a hero casts, steps once a frame and retires once the spell says
// it has finished. Every spell goes through the same states: new (-1), casting (0: the caster cannot act, plays
// its cast animation and glows), delay (1), apply (2) and finished (3), each lasting the spell's own cast time,
// delay and duration as its timer measures them ("after x seconds" means the timer shows more than x; a time of
// 0 is over at once). The classes differ in what they do on entering a state or while in it.
//
// Both programs run the same spells; the authority switch decides what only the server may do (damage events,
// making and removing summoned units). The caster is held by its life token (ScriptHandle): a hero that leaves
// the world while its spell runs is simply gone for the spell, never a dangling pointer. Targets are named by id
// and looked up anew at each use.
#include "core/Math/Vector3.h"
#include "core/Timer.h"
#include "gravelmarch/Game/ScriptHandle.h"

class HeroUnit;
class IBaseObject;

class Spell {
public:
    enum State { kNew = -1, kCasting = 0, kDelay = 1, kApply = 2, kFinished = 3 };
    // The animation a caster plays while it casts, and the one it returns to when a cast is cancelled.
    static constexpr int kCastAnimation = 2;
    static constexpr int kIdleAnimation = 0;

    Spell(float castTime, float delay, float duration);
    // A spell cleared while its hero casts lets the hero go.
    virtual ~Spell();
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;

    // One step of the state sequence: new starts and goes on casting in the same call; casting, delay and
    // apply run their operation; a finished spell does nothing.
    void Update();

    virtual void Start();
    virtual void UpdateCast();
    virtual void UpdateDelay();
    virtual void Apply();
    // Cancels the spell: the caster may act again and stands idle; finished.
    virtual void End();

    void SetCaster(HeroUnit* caster);
    // The caster while it is in the world, else null.
    HeroUnit* GetCaster() const;
    int GetCasterId() const { return m_casterId; }
    void SetTargetID(int id) { m_targetId = id; }
    int GetTargetID() const { return m_targetId; }
    void SetTargetPosition(const math::Vector3& position) { m_targetPosition = position; }
    const math::Vector3& GetTargetPosition() const { return m_targetPosition; }

    int GetState() const { return m_state; }
    float GetCastTime() const { return m_castTime; }
    float GetDelay() const { return m_delay; }
    float GetDuration() const { return m_duration; }
    int GetCastSound() const { return m_castSound; }

protected:
    // True once the timer shows more than the seconds (at once for 0 or less).
    static bool After(const tessel::Timer& timer, float seconds);
    static bool IsAuthority();
    // The caster is the hero of the player at this client.
    bool IsLocalCaster() const;
    // Lets the object act again, unless it is a hero lying dead: a spell must not cut its death short.
    static void Release(IBaseObject* object);
    // Every hero's camera shakes (the client hands the values to its hero camera).
    static void ShakeHeroCameras(float duration, float shakeValue, float positionAmplitude, float rotationAmplitude);
    // "PlayHeroCastSound"(value of first, value of last); the handle it answers (-1 when it fails).
    static int PlayHeroCastSound(const char* first, const char* last);
    // CURRENT_HERO_FACTION (the local player's hero, written by the client HUD) is the zombies'.
    static bool IsZombieHeroFaction();

    float m_castTime;
    float m_delay;
    float m_duration;
    int m_state = kNew;
    tessel::Timer m_timer;
    int m_targetId = -1;
    math::Vector3 m_targetPosition;
    int m_castSound = -1;
    bool m_castSoundSuppressed = false;

private:
    // The client's cast sound: a zombie hero's is started again whenever it has stopped.
    void KeepCastSoundPlaying();

    ScriptHandle<IBaseObject> m_caster{nullptr};  // always a hero
    int m_casterId = -1;
};
