/*
 * Gives units their speed, turning, movement, attack, death and choice of animation. Update stores
 * the frame time that the speed and turning methods work with, moves a living unit along its look
 * axis and keeps a dead one's spine position current. The work is split by authority: the
 * authority sends the damage and removal events, while the other side creates animation
 * controllers, blood and death sounds. Destroy starts the timer after which the authority asks for
 * removal. The unit owns its animation controller, and the render node only points to it.
 */
#include "gravelmarch/Game/BaseUnit.h"

#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Math/Matrix4.h"
#include "core/Math/Random.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/DamageModifier.h"
#include "gravelmarch/Game/Event.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/FollowingEmitter.h"
#include "gravelmarch/Game/LuaInitialiser.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ScriptSounds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <luabind/luabind.hpp>

extern "C" {
#include <lua.h>
}

namespace {

constexpr int kIdleAnimation = 0;
constexpr int kMoveAnimation = 1;
constexpr int kAttackAnimation = 2;
constexpr int kDeathAnimation = 3;
constexpr int kBloodSystem = 17;
// Below this speed (either way) a skinned unit stands; above it, it walks.
constexpr float kWalkSpeed = 0.1f;
constexpr double kAnimationBlendSeconds = 0.2;

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

math::Vector3 Flat(const math::Vector3& v) { return math::Vector3(v.x, 0.0f, v.z); }

// A zero vector has no direction, so it is returned as it is instead of being divided by its
// length.
math::Vector3 NormalisedOrZero(const math::Vector3& v)
{
    return math::Vector3LengthSquared(v) > 0.0f ? math::Vector3Normalize(v) : v;
}

}  // namespace

// Both defaults are read from the Lua environment, so the scripts' constants must be loaded before
// a unit is made.
BaseUnit::BaseUnit()
    : m_currentOrder(tessel::GetLuaInt("NO_ORDER")), m_formationType(tessel::GetLuaInt("NO_FORMATION"))
{
}

BaseUnit::~BaseUnit()
{
    // The blood follows the spine position inside this unit.
    ReleaseFollowingEmitter(m_bloodEmitter, &m_spinePosition);
    auto* model = dynamic_cast<tessel::ModelNode*>(m_renderNode);
    // The node must not keep a pointer to the deleted controller. It is cleared only if it still
    // points to this unit's own.
    if (model != nullptr && model->animationInstance == m_animationController)
        model->animationInstance = nullptr;
    delete m_animationController;
}

bool BaseUnit::IsUnitClass(int objectClass)
{
    // Asked for every object a script hands a unit's method, so the names are kept interned.
    static const tessel::LuaKey kUnitClasses[] = {
        tessel::LuaKey("CLASS_HERO_UNIT"), tessel::LuaKey("CLASS_MELEE_UNIT"), tessel::LuaKey("CLASS_RANGED_UNIT"),
        tessel::LuaKey("CLASS_FLYING_UNIT"), tessel::LuaKey("CLASS_ENERGY_UNIT")};
    for (const tessel::LuaKey& name : kUnitClasses) {
        if (objectClass == tessel::GetLuaInt(name))
            return true;
    }
    return false;
}

BaseUnit* BaseUnit::AsUnit(IBaseObject* object)
{
    // The class number is compared first, so the cast is tried only for unit classes; a null
    // object gives null.
    if (object == nullptr || !IsUnitClass(object->GetObjectClass()))
        return nullptr;
    return dynamic_cast<BaseUnit*>(object);
}

const BaseUnit* BaseUnit::AsUnit(const IBaseObject* object)
{
    // Shares the lookup above; the result is const again, so the caller gains no write access.
    return AsUnit(const_cast<IBaseObject*>(object));
}

math::Vector3 BaseUnit::GetAtVector() const
{
    if (m_renderNode == nullptr)
        return math::Vector3();
    return NormalisedOrZero(m_renderNode->GetTransform().GetLook());
}

math::Vector3 BaseUnit::GetRightVector() const
{
    if (m_renderNode == nullptr)
        return math::Vector3();
    return NormalisedOrZero(m_renderNode->GetTransform().GetRight());
}

math::Vector3 BaseUnit::GetAtVector2D() const { return Flat(GetAtVector()); }
math::Vector3 BaseUnit::GetRightVector2D() const { return Flat(GetRightVector()); }

void BaseUnit::SetCurrentHealth(int health)
{
    // Only the upper end is cut here: 120 with a maximum of 100 becomes 100. Lower values reach
    // SetHealthByRule unchanged.
    SetHealthByRule(health > m_maxHealth ? m_maxHealth : health);
}

void BaseUnit::Accelerate()
{
    if (m_currentSpeed == m_maxSpeed)
        return;
    // An acceleration of zero means full speed at once. Otherwise the speed grows by frame time
    // and is capped: 9.5 + 0.1 * 10 = 10.5 becomes 10 with a maximum of 10.
    if (m_acceleration == 0.0f) {
        m_currentSpeed = m_maxSpeed;
        return;
    }
    m_currentSpeed += m_dt * m_acceleration;
    if (m_currentSpeed > m_maxSpeed)
        m_currentSpeed = m_maxSpeed;
}

void BaseUnit::Deccelerate()
{
    if (m_currentSpeed == 0.0f)
        return;
    // Zero means an immediate stop here, not a unit that cannot slow down.
    if (m_decceleration == 0.0f) {
        m_currentSpeed = 0.0f;
        return;
    }
    m_currentSpeed -= m_dt * m_decceleration;
    if (m_currentSpeed < 0.0f)
        m_currentSpeed = 0.0f;
}

void BaseUnit::MatchSpeed(float speed)
{
    if (m_currentSpeed == speed)
        return;
    // Accelerate and Deccelerate can step past `speed`, or jump to the maximum or to 0 when their
    // rate is zero, so the result is cut back to it. From 2 toward 5 with a maximum of 10 and no
    // acceleration, the unit is at 5 after one call.
    if (m_currentSpeed < speed) {
        Accelerate();
        if (m_currentSpeed > speed)
            m_currentSpeed = speed;
    } else {
        Deccelerate();
        if (m_currentSpeed < speed)
            m_currentSpeed = speed;
    }
}

bool BaseUnit::RotateTowardsDir(const math::Vector3& direction)
{
    const math::Vector3 flat = Flat(direction);
    if (math::Vector3LengthSquared(flat) == 0.0f || m_renderNode == nullptr)
        return true;
    // The sign tells the side on which the direction lies: positive is to the right, negative to
    // the left.
    const float side = math::Vector3DotProduct(GetRightVector2D(), flat);
    if (side == 0.0f)
        return true;
    // Positive yaw turns the look axis toward the right axis.
    const float step = m_rotationSpeed * m_dt;
    m_renderNode->GetTransform().Yaw(side < 0.0f ? -step : step);
    const float after = math::Vector3DotProduct(GetRightVector2D(), flat);
    // A change of side means the step went past the direction, so the look axis is set to it
    // exactly. With the direction 0.06 to the right and a step of 0.1, the unit would otherwise
    // swing to and fro around it.
    if ((side < 0.0f && after > 0.0f) || (side > 0.0f && after < 0.0f)) {
        // Unit length: the unit moves along its look axis, and nothing on the authority
        // re-orthonormalises the frame.
        const math::Vector3 look = math::Vector3Normalize(flat);
        SetAtVector(look.x, look.y, look.z);
        return true;
    }
    // True as soon as the direction is less than 90 degrees from the look axis, even though the
    // turn is not complete.
    return math::Vector3DotProduct(GetAtVector2D(), flat) > 0.0f;
}

bool BaseUnit::RotateTowardsPos(const math::Vector3& position)
{
    return RotateTowardsDir(position - GetPosition());
}

void BaseUnit::Update(float dt)
{
    // Stored before anything else, since Accelerate, Deccelerate and RotateTowardsDir take their
    // frame time from here.
    m_dt = dt;
    if (m_alive) {
        if (m_canAct && m_renderNode != nullptr)
            m_renderNode->GetTransform().MoveAlongLook(dt * m_currentSpeed);
        return;
    }
    // Destroy resets the timer, so for a dead unit it measures the time since death.
    if (Objects().IsAuthority() && m_timer.GetElapsedSeconds() > tessel::GetLuaInt("DEATH_DURATION"))
        PostRemovalEvents();
    UpdateSpinePosition();
}

void BaseUnit::PostRemovalEvents()
{
    EventManager& events = tessel::Singleton<EventManager>::Instance();
    // The power cells' event carries the position and player along and is sent before the one that
    // finishes off the unit.
    events.SendEvent(tessel::GetLuaInt("SPAWN_POWER_CELLS"), Event::Value(m_droppedPowerCells),
                     Event::Value(GetPosition()), Event::Value(m_player));
    events.SendEvent(tessel::GetLuaInt("FINISH_OFF_OBJECT"), Event::Value(m_objectId), Event::Filler(),
                     Event::Filler());
}

void BaseUnit::UpdateSpinePosition()
{
    m_spinePosition = BonePosition("spineTop", GetPosition());
}

math::Vector3 BaseUnit::BonePosition(const char* bone, const math::Vector3& fallback) const
{
    if (m_animationController == nullptr || m_renderNode == nullptr)
        return fallback;
    const math::Matrix4* matrix = m_animationController->GetBoneMatrix(bone);
    if (matrix == nullptr)
        return fallback;
    // The bone's matrix is relative to the unit, so the node's world matrix is applied after it;
    // row 3 then holds the position. A bone at (0, 2, 0) in an unrotated, unscaled unit at (10, 0,
    // 5) gives (10, 2, 5).
    const math::Matrix4 world = math::Matrix4Multiply(*matrix, m_renderNode->GetTransform().GetWorldMatrix());
    return math::Vector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

void BaseUnit::AttackObject(int targetId)
{
    // Off the authority an attack is only shown; the damage event comes from the authority alone.
    if (!Objects().IsAuthority()) {
        PlayAnimation(kAttackAnimation);
        return;
    }
    int damage = 0;
    if (!ModifiedDamage(m_attackDamage, targetId, m_class, damage))
        return;
    tessel::Singleton<EventManager>::Instance().SendEvent(tessel::GetLuaInt("DAMAGE_OBJECT"),
                                                           Event::Value(targetId), Event::Value(damage),
                                                           Event::Filler());
}

void BaseUnit::Destroy()
{
    m_timer.Reset();
    m_alive = false;
    if (!Objects().IsAuthority() && m_animationController != nullptr)
        StartDeathEffects();
}

void BaseUnit::StartDeathEffects()
{
    UpdateSpinePosition();
    // An earlier emitter is released before its pointer is overwritten. The new one reads
    // `m_spinePosition` through a pointer, so it must be released before this unit goes.
    ReleaseFollowingEmitter(m_bloodEmitter, &m_spinePosition);
    m_bloodEmitter = Objects().SpawnEmitter(kBloodSystem, m_spinePosition, math::Vector3());
    if (m_bloodEmitter != nullptr) {
        m_bloodEmitter->followPosition = true;
        m_bloodEmitter->followedPosition = &m_spinePosition;
    }
    PlayAnimation(kDeathAnimation);
    const int low = tessel::GetLuaInt("SFX_BLOODSPRAY1");
    const int high = tessel::GetLuaInt("SFX_BLOODSPRAY8");
    // Without a usable range of sounds the method ends here, and the script's death sound is not
    // called either.
    if (!GlobalHoldsNumber("SFX_BLOODSPRAY1") || high < low)
        return;
    const math::Vector3 position = GetPosition();
    Emit3D(RandomSound("SFX_BLOODSPRAY1", "SFX_BLOODSPRAY8"), position, position);
    CallScriptFunction("PlayUnitDeathSound", m_type);
}

bool BaseUnit::SetMesh(const std::string& name)
{
    IBaseObject::SetMesh(name);
    if (Objects().IsAuthority() || m_renderNode == nullptr)
        return true;
    auto* model = dynamic_cast<tessel::ModelNode*>(m_renderNode);
    // Only a skinned mesh whose data is present gets a controller, and only if the unit has none
    // yet.
    if (model != nullptr && m_renderNode->kind == tessel::RenderNode::kSkinnedMesh && model->animatedMesh != nullptr &&
        m_animationController == nullptr) {
        auto* controller = new tessel::AnimatedMeshInstance();
        controller->Init(model->animatedMesh);
        SetAnimationController(controller);
    }
    m_renderNode->castsShadow = true;
    return true;
}

void BaseUnit::SetAnimationController(tessel::AnimatedMeshInstance* controller)
{
    // Setting the same controller again must not delete it. Any other one replaces the old, which
    // is deleted here, and belongs to the unit from then on.
    if (controller == m_animationController)
        return;
    delete m_animationController;
    m_animationController = controller;
    auto* model = dynamic_cast<tessel::ModelNode*>(m_renderNode);
    if (model != nullptr)
        model->animationInstance = controller;
    if (controller != nullptr)
        PlayAnimation(kIdleAnimation);
}

void BaseUnit::PlayAnimation(int index)
{
    if (m_animationController != nullptr)
        m_animationController->PlayAnimation(index);
    // Recorded even without a controller, so the unit still knows its animation when nothing plays
    // it.
    m_animation = index;
}

void BaseUnit::BlendAnimation(int index, double seconds)
{
    if (m_animationController != nullptr)
        m_animationController->BlendToAnimation(index, seconds);
    m_animation = index;
}

void BaseUnit::UpdateAnimation(float dt)
{
    if (m_animationController == nullptr)
        return;
    const bool moving = m_currentSpeed <= -kWalkSpeed || m_currentSpeed >= kWalkSpeed;
    switch (m_animationController->CurrentAnimation()) {
    case kIdleAnimation:
        if (moving)
            BlendAnimation(kMoveAnimation, kAnimationBlendSeconds);
        break;
    case kMoveAnimation:
        if (m_currentSpeed >= -kWalkSpeed && m_currentSpeed <= kWalkSpeed)
            BlendAnimation(kIdleAnimation, kAnimationBlendSeconds);
        break;
    case kAttackAnimation:
        // Walking does not cut an attack short: the speed is looked at again only once the unit is
        // back in the idle animation.
        if (m_animationController->IsCurrentAnimationDone())
            PlayAnimation(kIdleAnimation);
        break;
    case kDeathAnimation:
        // The last pose of the death stays.
        if (m_animationController->IsCurrentAnimationDone())
            return;
        break;
    default:
        break;
    }
    m_animationController->Update(dt);
}
