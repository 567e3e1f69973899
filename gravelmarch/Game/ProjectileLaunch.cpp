/*
 * Aims once, at launch: the target's id is not passed on (-1), so the shot is given a direction
 * but not whom it was meant for.
 */
#include "gravelmarch/Game/ProjectileLaunch.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"

Projectile* LaunchUnitProjectile(int kind, int shooterId, int targetId)
{
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    const math::Vector3 start = objects.GetLaunchPoint(shooterId);
    const math::Vector3 aim = objects.GetAimPoint(targetId);
    return objects.AddProjectile(kind, start, math::Vector3Normalize(aim - start), shooterId, -1);
}
