#pragma once
// The meteor spell's meteor (kind 13): a great rock, drawn as the mesh "meteor.x" fifteen times its size with
// its fiery trail, that falls through everything until it meets the ground. There it strikes with a crash:
// on the authority every hero, melee, ranged and flying unit within the blast radius takes the damage. It
// then rests where it fell, its hit left recorded for its spell, which deletes it. Damage, speed and blast
// radius come from the script initialiser "InitProjectileSpellMeteor".
#include "gravelmarch/Game/Projectile.h"

namespace tessel {
class ModelNode;
class Scene;
}  // namespace tessel

class ProjectileSpellMeteor : public Projectile {
public:
    static constexpr int kKind = 13;
    static constexpr float kMeshScale = 15.0f;

    ProjectileSpellMeteor();
    ProjectileSpellMeteor(math::Vector3 start, math::Vector3 direction);
    // Takes the rock out of the scene.
    ~ProjectileSpellMeteor() override;

    void Update(float dt) override;

    float GetBlastRadius() const { return m_blastRadius; }
    void SetBlastRadius(float radius) { m_blastRadius = radius; }
    bool IsFalling() const { return m_falling; }
    tessel::ModelNode* GetMeshNode() const { return m_meshNode; }

private:
    void MakeMeshNode();
    void Strike(const math::Vector3& where) const;

    float m_blastRadius = 0.0f;
    tessel::ModelNode* m_meshNode = nullptr;
    tessel::Scene* m_scene = nullptr;  // where the rock was added
    bool m_falling = true;
};
