/*
 * Drops a rock that hurts fighting units where it lands. An emitter does the falling, and a
 * separate mesh node, which this class owns, is moved to it at each update while the emitter
 * lives. On the ground hit the sound is played, the authority posts the damage, and the emitter is
 * stopped but kept, so the rock lies where it fell. The base update is not called, so range does
 * not end it.
 */
#include "gravelmarch/Game/ProjectileSpellMeteor.h"

#include "core/LuaLookup.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/Scene.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

#include <vector>

namespace {

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

// The classes the blast hurts: units that fight (energy units and structures are spared).
bool IsStruckClass(int objectClass)
{
    // The list names who is hurt, so a class missing from it is spared.
    for (const char* global : {"CLASS_HERO_UNIT", "CLASS_MELEE_UNIT", "CLASS_RANGED_UNIT", "CLASS_FLYING_UNIT"}) {
        if (objectClass == tessel::GetLuaInt(global))
            return true;
    }
    return false;
}

}  // namespace

ProjectileSpellMeteor::ProjectileSpellMeteor() = default;

ProjectileSpellMeteor::ProjectileSpellMeteor(math::Vector3 start, math::Vector3 direction)
{
    // The initialiser comes first because the speed it sets is used for the launch; the start must
    // also be stored before Launch, which spawns the emitter there.
    CallLuaInitialiser("InitProjectileSpellMeteor", this);
    m_startPosition = start;
    Launch(kKind, direction * m_speed);
    MakeMeshNode();
}

ProjectileSpellMeteor::~ProjectileSpellMeteor()
{
    if (m_meshNode == nullptr)
        return;
    // The node must leave the scene before it is deleted, or the scene would be left with a
    // dangling pointer.
    if (m_scene != nullptr)
        m_scene->RemoveNode(m_meshNode);
    m_meshNode->ReleaseResources();
    delete m_meshNode;
}

void ProjectileSpellMeteor::MakeMeshNode()
{
    tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
    m_meshNode = new tessel::ModelNode(false);
    // Either may be missing (a program without that media): the rock then draws nothing and falls all the same.
    // Effects are made on the renderer's device, so a program that draws nothing (the server) asks for none.
    m_meshNode->staticMesh = resources.Get<tessel::StaticMesh>("meteor.x", true);
    if (resources.GetRenderer() != nullptr)
        m_meshNode->effect = resources.Get<tessel::ShaderEffect>("meteorMaterial", false);
    math::Transform& transform = m_meshNode->GetTransform();
    transform.SetPosition(m_startPosition);
    transform.SetScale(transform.GetScale() * kMeshScale);
    // Remembered so that the destructor takes the node out of the same scene it was added to.
    m_scene = Objects().GetScene();
    if (m_scene != nullptr)
        m_scene->AddNode(m_meshNode);
}

void ProjectileSpellMeteor::Update(float)
{
    tessel::ParticleEmitter* emitter = LiveEmitter();
    if (emitter == nullptr)
        return;
    // Done before the hit test so that the rock also moves on the frame it lands.
    if (m_meshNode != nullptr)
        m_meshNode->SetPosition(emitter->GetPosition());
    // The ground hit stays recorded after landing; the flag keeps later updates from sounding and
    // striking again.
    if (!emitter->HasHit() || !m_falling)
        return;
    if (emitter->GetHitId() != -1) {
        emitter->ClearHit();  // it falls through whatever it passes
        return;
    }
    const math::Vector3 where = emitter->GetPosition();
    Emit3DRandom("SFX_EXPLOSION1", "SFX_EXPLOSION5", where, emitter->GetDirection());
    if (IsAuthority())
        Strike(where);
    emitter->followVelocity = false;
    emitter->followedVelocity = nullptr;
    emitter->velocity = math::Vector3();
    m_falling = false;
}

void ProjectileSpellMeteor::Strike(const math::Vector3& where) const
{
    std::vector<int> ids;
    Objects().FindObjectsInRange(ids, where, m_blastRadius, -1, -1);
    EventManager& events = tessel::Singleton<EventManager>::Instance();
    for (const int id : ids) {
        const IBaseObject* object = Objects().AccessObject(id);
        // Damage does not fall off with distance: with damage 50, a unit at the edge of the blast
        // is sent the same 50 as one at its centre.
        if (object != nullptr && IsStruckClass(object->GetObjectClass()))
            events.SendEvent(tessel::GetLuaInt("DAMAGE_OBJECT"), Event::Value(id), Event::Value(m_damage),
                             Event::Filler());
    }
}
