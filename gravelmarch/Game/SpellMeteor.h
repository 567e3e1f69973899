#pragma once
// Meteor: after a 5 s cast a meteor (projectile kind 13) falls from 100 units above a point near the target and
// every camera shakes. Where it lands every unit within 40 units (structures aside) is stunned and thrown
// outward, harder the nearer it stood, the push fading to nothing over 3 s; then the units may act again and the
// meteor is let go. The spell holds the meteor and steps it itself. A meteor that never lands (no terrain under
// it, or its emitter came from an exhausted pool) is let go after kGroundContactTimeout seconds, or as soon as it
// is spent.
#include "core/Math/Vector3.h"
#include "core/Timer.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"
#include "gravelmarch/Game/Spell.h"

#include <memory>
#include <vector>

class SpellMeteor : public Spell {
public:
    static constexpr float kCastTime = 5.0f;
    static constexpr float kImpactRadius = 40.0f;
    static constexpr float kKnockBackTime = 3.0f;
    static constexpr float kDropHeight = 100.0f;
    // The drop point lies 0 to kDropSpread - 1 whole units off the target on x and on z.
    static constexpr int kDropSpread = 25;
    static constexpr float kGroundContactTimeout = 10.0f;

    SpellMeteor();
    // Lets go of a meteor still held and of the units it stunned.
    ~SpellMeteor() override;

    void UpdateCast() override;
    void UpdateDelay() override;
    void Apply() override;
    // Also lets the stunned units act again.
    void End() override;

    ProjectileSpellMeteor* GetMeteor() const { return m_meteor.get(); }
    const std::vector<int>& GetHitIds() const { return m_hitIds; }
    const std::vector<math::Vector3>& GetKnockBacks() const { return m_knockBacks; }

private:
    void Launch();
    // Steps the meteor by the time since the last step.
    void StepMeteor();
    void Impact(const math::Vector3& where);
    void PushHitObjects(float dt);
    void ReleaseHitObjects();

    std::unique_ptr<ProjectileSpellMeteor> m_meteor;
    std::vector<int> m_hitIds;
    std::vector<math::Vector3> m_knockBacks;  // one per hit id, in the same order
    tessel::Timer m_frameTimer;
};
