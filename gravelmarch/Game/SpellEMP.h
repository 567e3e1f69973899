#pragma once
// EMP: at once the caster lobs a pulse (projectile kind 16) at the target point; where it comes down it slows
// everything but structures. The spell holds the pulse and steps it itself until it touches the ground, then
// lets it go a frame later. A pulse that never meets the ground (no terrain under it, or its emitter came from an
// exhausted pool and ended at once) is let go after kGroundContactTimeout seconds, or as soon as it is spent.
#include "core/Timer.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/Spell.h"

#include <memory>

class SpellEMP : public Spell {
public:
    static constexpr float kGroundContactTimeout = 10.0f;

    SpellEMP();
    // Lets go of a pulse still held.
    ~SpellEMP() override;

    void UpdateCast() override;
    void UpdateDelay() override;
    void Apply() override;
    void End() override;

    ProjectileSpellEMP* GetPulse() const { return m_pulse.get(); }

private:
    void Launch();

    std::unique_ptr<ProjectileSpellEMP> m_pulse;
    tessel::Timer m_frameTimer;
};
