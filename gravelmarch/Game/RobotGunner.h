#pragma once
// The robot faction's ranged unit: a RangedUnit of type ROBOT_GUNNER whose statistics and mesh come from the script
// initialiser "InitRobotGunner". On clients, where the unit is skinned, it also carries its gun in the left hand.
#include "gravelmarch/Game/GunnerGun.h"
#include "gravelmarch/Game/RangedUnit.h"

#include <memory>

class RobotGunner : public RangedUnit {
public:
    RobotGunner();
    ~RobotGunner() override;

    void Init() override;
    // Launches its pulse (ProjectileRobotGunner) at the target; the gunner keeps its animation.
    void AttackObject(int targetId) override;
    bool SetMesh(const std::string& name) override;
    void UpdateAnimation(float dt) override;
    void AddToScene(tessel::Scene* scene) override;
    bool RemoveFromScene(tessel::Scene* scene) override;

    // The gun, when the unit has a skinned mesh to hold it (null on the authority).
    const GunnerGun* GetGun() const { return m_gun.get(); }

private:
    std::unique_ptr<GunnerGun> m_gun;
};
