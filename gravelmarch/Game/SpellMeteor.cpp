/*
 * Carries a meteor from launch to impact and then pushes the units it hit. UpdateCast launches it
 * once the base class has moved the state to kDelay, UpdateDelay steps it until its emitter
 * reports a hit, and Impact records the units and their pushes for Apply to play out. Apply, End
 * and the destructor all free the units through ReleaseHitObjects, which empties the lists, so a
 * repeated call does nothing.
 */
#include "gravelmarch/Game/SpellMeteor.h"

#include "core/LuaLookup.h"
#include "core/Math/Random.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

#include <algorithm>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

bool IsStructureClass(int objectClass)
{
    for (const char* global : {"CLASS_ENERGY_NODE", "CLASS_MAIN_BASE", "CLASS_POWER_CELL"}) {
        if (objectClass == tessel::GetLuaInt(global))
            return true;
    }
    return false;
}

}  // namespace

SpellMeteor::SpellMeteor() : Spell(kCastTime, 0.0f, 0.0f) {}

SpellMeteor::~SpellMeteor()
{
    // Cleared while the units reel: none stays stunned.
    ReleaseHitObjects();
}

void SpellMeteor::UpdateCast()
{
    Spell::UpdateCast();
    // The test for a held meteor keeps a later call from launching a second one.
    if (m_state == kDelay && !m_meteor)
        Launch();
}

void SpellMeteor::Launch()
{
    const int r1 = math::Rand() % kDropSpread;
    const int r2 = math::Rand() % kDropSpread;
    const math::Vector3 drop = m_targetPosition + math::Vector3(static_cast<float>(r2), kDropHeight, static_cast<float>(r1));
    // The drop point is 100 units up, so the vector to the target is never zero and can be
    // normalized.
    m_meteor = std::make_unique<ProjectileSpellMeteor>(drop, math::Vector3Normalize(m_targetPosition - drop));
    m_frameTimer.Reset();
    ShakeHeroCameras(10.0f, 0.01f, 0.1f, 0.0f);
    if (GlobalHoldsNumber("SFX_METEORSTRIKE"))
        Emit2D(tessel::GetLuaInt("SFX_METEORSTRIKE"));
}

void SpellMeteor::StepMeteor()
{
    if (!m_meteor)
        return;
    const float dt = static_cast<float>(m_frameTimer.GetElapsedSeconds());
    m_frameTimer.Reset();
    m_meteor->Update(dt);
}

void SpellMeteor::UpdateDelay()
{
    if (!m_meteor) {
        m_state = kFinished;
        return;
    }
    StepMeteor();
    const tessel::ParticleEmitter* emitter = m_meteor->GetEmitter();
    // The hit is tested before the meteor's life, so one that lands and is spent in the same step
    // still makes its impact.
    if (emitter != nullptr && emitter->HasHit()) {
        Impact(emitter->GetPosition());
    } else if (!m_meteor->IsAlive() || After(m_timer, kGroundContactTimeout)) {
        m_meteor.reset();
        m_state = kFinished;
    }
}

void SpellMeteor::Impact(const math::Vector3& where)
{
    std::vector<int> ids;
    Objects().FindObjectsInRange(ids, where, kImpactRadius, -1, -1);
    for (const int id : ids) {
        IBaseObject* object = Objects().AccessObject(id);
        if (IsStructureClass(object != nullptr ? object->GetObjectClass() : -1))
            continue;
        if (object != nullptr)
            object->SetCanAct(false);
        const math::Vector3 away = Objects().GetObjectPosition(id) - where;
        // A unit 10 units away gets strength 30, one at 35 gets 5. The clamp stops a position
        // beyond the radius from giving a negative strength, which would pull the unit inward.
        const float strength = std::max(0.0f, kImpactRadius - math::Vector3Length(away));
        m_hitIds.push_back(id);
        m_knockBacks.push_back(math::Vector3Normalize(away) * strength);
    }
    // Apply measures the push from the impact, so the time spent falling must not count towards
    // it.
    m_timer.Reset();
    m_frameTimer.Reset();
    m_state = kApply;
    ShakeHeroCameras(3.0f, 0.1f, 3.0f, 0.0f);
}

void SpellMeteor::Apply()
{
    if (!After(m_timer, kKnockBackTime)) {
        // Read before StepMeteor, which resets this timer; read afterwards, it would be near zero
        // and the units would hardly move.
        const float dt = static_cast<float>(m_frameTimer.GetElapsedSeconds());
        StepMeteor();
        PushHitObjects(dt);
        return;
    }
    ReleaseHitObjects();
    m_meteor.reset();
    m_state = kFinished;
}

void SpellMeteor::PushHitObjects(float dt)
{
    const float t = static_cast<float>(m_timer.GetElapsedSeconds());
    // Falls in a straight line from 1 at impact to 0 at 3 s, and is 0.5 at 1.5 s. A strength of 30
    // thus moves a unit about 45 units in all.
    const float fade = (kKnockBackTime - t) / kKnockBackTime;
    for (std::size_t i = 0; i < m_hitIds.size(); ++i) {
        // Units are kept by id and looked up each frame, so one that disappears during the push is
        // passed over.
        const IBaseObject* object = Objects().AccessObject(m_hitIds[i]);
        tessel::RenderNode* node = object != nullptr ? object->GetRenderNode() : nullptr;
        if (node != nullptr)
            node->SetPosition(node->GetPosition() + m_knockBacks[i] * (fade * dt));
    }
}

void SpellMeteor::ReleaseHitObjects()
{
    for (const int id : m_hitIds)
        Release(Objects().AccessObject(id));
    m_hitIds.clear();
    m_knockBacks.clear();
}

void SpellMeteor::End()
{
    Spell::End();
    ReleaseHitObjects();
    m_meteor.reset();
}
