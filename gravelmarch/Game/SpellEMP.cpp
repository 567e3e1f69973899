/*
 * Throws the pulse in the step that ends the cast, then drives it by a frame timer of its own
 * until it hits, dies or times out. UpdateDelay replaces the base step, so the base delay time
 * plays no part.
 */
#include "gravelmarch/Game/SpellEMP.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

SpellEMP::SpellEMP() : Spell(0.0f, 0.0f, 0.0f) {}

SpellEMP::~SpellEMP() = default;

void SpellEMP::UpdateCast()
{
    // The base step goes first because it is what moves the state on to the delay.
    Spell::UpdateCast();
    if (m_state == kDelay && !m_pulse)
        Launch();
}

void SpellEMP::Launch()
{
    const HeroUnit* caster = GetCaster();
    if (caster == nullptr) {
        m_state = kFinished;  // nobody left to throw it
        return;
    }
    const int casterId = caster->GetObjectID();
    const math::Vector3 start = tessel::Singleton<ObjectManager>::Instance().GetSpellLaunchPoint(casterId);
    m_pulse = std::make_unique<ProjectileSpellEMP>(start, m_targetPosition, casterId);
    // Started at the launch, so the first step covers only the pulse's own flight.
    m_frameTimer.Reset();
}

void SpellEMP::UpdateDelay()
{
    if (!m_pulse) {
        m_state = kFinished;
        return;
    }
    const float dt = static_cast<float>(m_frameTimer.GetElapsedSeconds());
    m_frameTimer.Reset();
    m_pulse->Update(dt);
    const tessel::ParticleEmitter* emitter = m_pulse->GetEmitter();
    // The hit is tested first, so a pulse that lands and ends in the same step still goes through
    // apply.
    if (emitter != nullptr && emitter->HasHit()) {
        m_frameTimer.Reset();
        m_timer.Reset();
        m_state = kApply;
    } else if (!m_pulse->IsAlive() || After(m_timer, kGroundContactTimeout)) {
        m_pulse.reset();
        m_state = kFinished;
    }
}

void SpellEMP::Apply()
{
    Spell::Apply();
    m_pulse.reset();
}

void SpellEMP::End()
{
    Spell::End();
    m_pulse.reset();
}
