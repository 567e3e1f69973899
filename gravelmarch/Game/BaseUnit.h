#pragma once
// The base of every unit and of the hero: the statistics a script initialiser fills, speed
// control, turning toward a direction, movement along the look axis, the attack timer and the
// melee attack, the death sequence (on the authority: dropped power cells and removal once
// DEATH_DURATION seconds have passed) and, on clients, the animation rules of skinned units.
// What a unit decides to do comes from its Lua state tables, which call these methods.
#include "gravelmarch/Game/IBaseObject.h"

#include "core/Timer.h"

namespace tessel {
class AnimatedMeshInstance;
class ParticleEmitter;
}

class BaseUnit : public IBaseObject {
public:
    BaseUnit();
    ~BaseUnit() override;

    // True for the classes built on BaseUnit (hero, melee, ranged, flying and energy units).
    static bool IsUnitClass(int objectClass);
    // The object as a unit when its class names a unit class and it really is one; null
    // otherwise (scripts may set any class on any object).
    static BaseUnit* AsUnit(IBaseObject* object);
    static const BaseUnit* AsUnit(const IBaseObject* object);

    // --- statistics (every one starts at 0) ---
    int GetStatAttackDamage() const { return m_attackDamage; }
    void SetStatAttackDamage(int v) { m_attackDamage = v; }
    float GetStatFlyingDamageModifier() const { return m_flyingDamageModifier; }
    void SetStatFlyingDamageModifier(float v) { m_flyingDamageModifier = v; }
    float GetStatMeleeDamageModifier() const { return m_meleeDamageModifier; }
    void SetStatMeleeDamageModifier(float v) { m_meleeDamageModifier = v; }
    float GetStatRangedDamageModifier() const { return m_rangedDamageModifier; }
    void SetStatRangedDamageModifier(float v) { m_rangedDamageModifier = v; }
    float GetStatAttackRange() const { return m_attackRange; }
    void SetStatAttackRange(float v) { m_attackRange = v; }
    float GetStatRateOfAttack() const { return m_rateOfAttack; }
    void SetStatRateOfAttack(float v) { m_rateOfAttack = v; }
    float GetStatEngageRange() const { return m_engageRange; }
    void SetStatEngageRange(float v) { m_engageRange = v; }
    float GetStatDefenseRange() const { return m_defenseRange; }
    void SetStatDefenseRange(float v) { m_defenseRange = v; }
    float GetStatDecisionBuffer() const { return m_decisionBuffer; }
    void SetStatDecisionBuffer(float v) { m_decisionBuffer = v; }
    float GetStatCloseEnoughBuffer() const { return m_closeEnoughBuffer; }
    void SetStatCloseEnoughBuffer(float v) { m_closeEnoughBuffer = v; }
    float GetStatRotationBuffer() const { return m_rotationBuffer; }
    void SetStatRotationBuffer(float v) { m_rotationBuffer = v; }
    float GetStatFollowDistance() const { return m_followDistance; }
    void SetStatFollowDistance(float v) { m_followDistance = v; }
    float GetStatMaxSpeed() const { return m_maxSpeed; }
    void SetStatMaxSpeed(float v) { m_maxSpeed = v; }
    float GetStatRotationSpeed() const { return m_rotationSpeed; }
    void SetStatRotationSpeed(float v) { m_rotationSpeed = v; }
    float GetStatAcceleration() const { return m_acceleration; }
    void SetStatAcceleration(float v) { m_acceleration = v; }
    float GetStatDecceleration() const { return m_decceleration; }
    void SetStatDecceleration(float v) { m_decceleration = v; }
    float GetStatSlowDownBuffer() const { return m_slowDownBuffer; }
    void SetStatSlowDownBuffer(float v) { m_slowDownBuffer = v; }

    // --- overrides of the object operations ---
    math::Vector3 GetTargetPos2D() const override { return math::Vector3(m_targetPos.x, 0.0f, m_targetPos.z); }
    float GetTargetPosX() const override { return m_targetPos.x; }
    float GetTargetPosZ() const override { return m_targetPos.z; }
    int GetDefendID() const override { return m_defendId; }
    bool IsAlive() const override { return m_alive; }
    int GetTargetID() const override { return m_targetId; }
    float GetCurrentSpeed() const override { return m_currentSpeed; }
    // The look axis, normalised (a zero axis is returned as it is).
    math::Vector3 GetAtVector() const override;
    int GetFormationType() const override { return m_formationType; }
    int GetNumPowerCells() const override { return m_carriedPowerCells; }
    int GetDroppedPowerCells() const override { return m_droppedPowerCells; }
    void SetTargetPos(math::Vector3 position) override { m_targetPos = position; }
    void SetTargetPosX(float x) override { m_targetPos.x = x; }
    void SetTargetPosZ(float z) override { m_targetPos.z = z; }
    void SetTargetID(int id) override { m_targetId = id; }
    void SetDefendID(int id) override { m_defendId = id; }
    void SetAlive(bool alive) override { m_alive = alive; }
    void SetFormationType(int type) override { m_formationType = type; }
    void SetCurrentSpeed(float speed) override { m_currentSpeed = speed; }
    void SetDroppedPowerCells(int cells) override { m_droppedPowerCells = cells; }
    void AddTargetID(int v) override { m_targetId += v; }
    void AddCurrentSpeed(float v) override { m_currentSpeed += v; }
    void AddTargetPosX(float v) override { m_targetPos.x += v; }
    void AddTargetPosZ(float v) override { m_targetPos.z += v; }
    bool SetMesh(const std::string& name) override;
    void Update(float dt) override;
    void MatchSpeed(float speed) override;
    void Destroy() override;
    void UpdateAnimation(float dt) override;
    // Authority: posts DAMAGE_OBJECT against the target; client: plays the attack animation.
    virtual void AttackObject(int targetId);

    // --- speed and turning ---
    void Accelerate();
    void Deccelerate();
    // One turn step toward the direction (x and z only); true once the unit faces its half-space.
    bool RotateTowardsDir(const math::Vector3& direction);
    bool RotateTowardsPos(const math::Vector3& position);
    math::Vector3 GetRightVector() const;
    math::Vector3 GetAtVector2D() const;
    math::Vector3 GetRightVector2D() const;

    double CheckAttackTimer() const { return m_attackTimer.GetElapsedSeconds(); }
    void StartAttackTimer() { m_attackTimer.Reset(); }

    // --- fields reached by orders and scripts ---
    const math::Vector3& GetTargetPos() const { return m_targetPos; }
    float GetTargetPosY() const { return m_targetPos.y; }
    void SetTargetPosf(float x, float y, float z) { SetTargetPos(math::Vector3(x, y, z)); }
    int GetCurrentOrder() const { return m_currentOrder; }
    void SetCurrentOrder(int order) { m_currentOrder = order; }
    // The health rule, and a value above the maximum becomes the maximum.
    void SetCurrentHealth(int health);

    // Animation switches store the index even without a controller.
    void PlayAnimation(int index);
    void BlendAnimation(int index, double seconds);
    tessel::AnimatedMeshInstance* GetAnimationController() const { return m_animationController; }
    // Lets a test (or a loader without skinning) hand the unit a controller; the unit owns it.
    void SetAnimationController(tessel::AnimatedMeshInstance* controller);
    const math::Vector3& GetSpinePosition() const { return m_spinePosition; }
    tessel::ParticleEmitter* GetBloodEmitter() const { return m_bloodEmitter; }

protected:
    // The Lua integer DEATH_DURATION has passed since Destroy: drop the cells and leave the world.
    void PostRemovalEvents();
    // Where the blood of a dying unit comes from: the spine bone, or the unit's own position when
    // the unit has no skeleton or its skeleton no spine bone.
    void UpdateSpinePosition();
    // The world position of a bone of the skeleton; the fallback without a skeleton or that bone.
    math::Vector3 BonePosition(const char* bone, const math::Vector3& fallback) const;
    void StartDeathEffects();

    int m_attackDamage = 0;
    float m_flyingDamageModifier = 0.0f;
    float m_meleeDamageModifier = 0.0f;
    float m_rangedDamageModifier = 0.0f;
    float m_attackRange = 0.0f;
    float m_rateOfAttack = 0.0f;
    float m_engageRange = 0.0f;
    float m_defenseRange = 0.0f;
    float m_decisionBuffer = 0.0f;
    float m_closeEnoughBuffer = 0.0f;
    float m_rotationBuffer = 0.0f;
    float m_followDistance = 0.0f;
    float m_maxSpeed = 0.0f;
    float m_rotationSpeed = 0.0f;
    float m_acceleration = 0.0f;
    float m_decceleration = 0.0f;
    float m_slowDownBuffer = 0.0f;

    int m_carriedPowerCells = 0;
    float m_currentSpeed = 0.0f;
    tessel::Timer m_attackTimer;
    bool m_alive = true;
    int m_droppedPowerCells = 0;
    int m_currentOrder;
    int m_targetId = -1;
    math::Vector3 m_targetPos;
    // 0, not -1: a new unit reports 0 until its first change of state.
    int m_defendId = 0;
    int m_formationType;
    tessel::AnimatedMeshInstance* m_animationController = nullptr;
    math::Vector3 m_spinePosition;
    // The death's blood effect on a client, retired when the unit goes.
    tessel::ParticleEmitter* m_bloodEmitter = nullptr;
};
