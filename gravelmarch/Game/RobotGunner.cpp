/*
 * Sets up the gunner from its script and keeps its gun in step with its body. The gun has a scene
 * node of its own, so each override here lets the base class handle the unit first and then does
 * the same for the gun. Without a gun, the unit behaves as a plain RangedUnit with a projectile
 * attack.
 */
#include "gravelmarch/Game/RobotGunner.h"

#include "core/LuaLookup.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ProjectileLaunch.h"
#include "gravelmarch/Game/ProjectileRobotGunner.h"

RobotGunner::RobotGunner()
{
    m_type = tessel::GetLuaInt("ROBOT_GUNNER");
    m_faction = tessel::GetLuaInt("FACTION_ROBOT");
    RobotGunner::Init();
    FillHealth();
}

RobotGunner::~RobotGunner() = default;

void RobotGunner::AttackObject(int targetId)
{
    LaunchUnitProjectile(ProjectileRobotGunner::kKind, m_objectId, targetId);
}

void RobotGunner::Init()
{
    CallLuaInitialiser("InitRobotGunner", this);
}

bool RobotGunner::SetMesh(const std::string& name)
{
    RangedUnit::SetMesh(name);
    // The gun needs the mesh's animation controller, so it can only be made after the base class
    // has set the mesh. It is made once.
    if (GetAnimationController() != nullptr && !m_gun)
        m_gun = std::make_unique<GunnerGun>(*GetAnimationController());
    return true;
}

void RobotGunner::UpdateAnimation(float dt)
{
    RangedUnit::UpdateAnimation(dt);
    // The gun follows after the base update, so that it is placed from this frame's pose.
    if (m_gun && GetAnimationController() != nullptr && m_renderNode != nullptr)
        m_gun->Follow(m_renderNode->GetTransform().GetWorldMatrix(), m_renderNode->GetTransform().GetUp());
}

void RobotGunner::AddToScene(tessel::Scene* scene)
{
    RangedUnit::AddToScene(scene);
    // Only a gun that exists by now is added, so the mesh must be set before the unit enters the
    // scene.
    if (m_gun && scene != nullptr)
        scene->AddNode(m_gun->Node());
}

bool RobotGunner::RemoveFromScene(tessel::Scene* scene)
{
    const bool removed = RangedUnit::RemoveFromScene(scene);
    if (!m_gun || scene == nullptr)
        return removed;
    // With a gun, the answer tells whether the gun's node was removed, not the unit's.
    return scene->RemoveNode(m_gun->Node());
}
