#pragma once
// The gun a robot gunner carries on clients: a static mesh node ("robot_ranged_gun.x") that follows the unit's
// left hand. Each frame it sits at the "ltWrist" bone, points from "ltElbow" through the wrist, and turns its
// right axis to the unit's up, so the barrel follows the forearm whatever the animation does.
#include "core/Math/Matrix4.h"
#include "core/Math/Vector3.h"

namespace tessel {
class AnimatedMeshInstance;
class ModelNode;
}  // namespace tessel

class GunnerGun {
public:
    static constexpr const char* kMesh = "robot_ranged_gun.x";

    explicit GunnerGun(const tessel::AnimatedMeshInstance& controller);
    ~GunnerGun();
    GunnerGun(const GunnerGun&) = delete;
    GunnerGun& operator=(const GunnerGun&) = delete;

    // Places the gun from the bones posed for this frame and the unit node's world matrix; without either bone
    // the gun stays where it was.
    void Follow(const math::Matrix4& unitWorld, const math::Vector3& unitUp);

    tessel::ModelNode* Node() const { return m_node; }

private:
    tessel::ModelNode* m_node;
    const math::Matrix4* m_wrist;
    const math::Matrix4* m_elbow;
};
