/*
 * Throws a pulse along a ballistic arc and slows what is near the place where it lands. The
 * constructor needs the script's speed before it can work out the throw; Update then waits for a
 * ground hit and calls Discharge. The base update is not called, so neither range nor a hit ends
 * the pulse here.
 */
#include "gravelmarch/Game/ProjectileSpellEMP.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ProjectileBallistics.h"
#include "gravelmarch/Game/ScriptSounds.h"
#include "gravelmarch/Game/StatusManager.h"

#include <vector>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

// Class numbers come from the scripts, so they are looked up by name rather than fixed in a
// switch.
bool IsStructureClass(int objectClass)
{
    for (const char* global : {"CLASS_MAIN_BASE", "CLASS_ENERGY_NODE", "CLASS_POWER_CELL"}) {
        if (objectClass == tessel::GetLuaInt(global))
            return true;
    }
    return false;
}

}  // namespace

ProjectileSpellEMP::ProjectileSpellEMP(math::Vector3 start, math::Vector3 targetPoint, int ownerId)
{
    CallLuaInitialiser("InitProjectileSpellEMP", this);
    m_startPosition = start;
    m_ownerId = ownerId;
    // The aim and the acceleration below must use the same gravity, or the arc misses the point.
    Launch(kKind, GetBallisticVelocity(start, targetPoint, m_speed, tessel::GetLuaFloat("GRAVITY")));
    // A world without particles gives no emitter; the pulse is then spent at its first update.
    if (m_emitter != nullptr)
        m_emitter->acceleration = math::Vector3(0.0f, tessel::GetLuaFloat("GRAVITY"), 0.0f);
    if (GlobalHoldsNumber("SFX_EMPLAUNCH")) {
        Emit3D(tessel::GetLuaInt("SFX_EMPLAUNCH"), GetPosition(), GetVelocity());
        Emit3D(RandomSound("SFX_ENERGYRECHARGE1", "SFX_ENERGYRECHARGE4"), GetPosition(), GetVelocity());
    }
}

void ProjectileSpellEMP::Update(float)
{
    tessel::ParticleEmitter* emitter = LiveEmitter();
    if (emitter == nullptr || !emitter->HasHit())
        return;
    if (emitter->GetHitId() != -1) {
        // The emitter records the first thing touched, so an object hit left standing would keep
        // the ground from being noticed.
        emitter->ClearHit();  // it passes through objects
        return;
    }
    Discharge(emitter->GetPosition());
}

void ProjectileSpellEMP::Discharge(const math::Vector3& where) const
{
    std::vector<int> ids;
    Objects().FindObjectsInRange(ids, where, m_blastRadius, -1, -1);
    Emit3DRandom("SFX_EMPDISCHARGE1", "SFX_EMPDISCHARGE3", where, GetVelocity());
    StatusManager& statuses = tessel::Singleton<StatusManager>::Instance();
    for (const int id : ids) {
        const IBaseObject* object = Objects().AccessObject(id);
        const int objectClass = object != nullptr ? object->GetObjectClass() : -1;
        // Structures are ruled out rather than units listed, so a new class is slowed unless it is
        // added there.
        if (!IsStructureClass(objectClass))
            statuses.ApplyStatus(tessel::GetLuaInt("STATUS_SLOW"), id);
    }
}
