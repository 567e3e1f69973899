/*
 * Runs a hero's update in a fixed order: movement, state machine, the wrists that casting emitters
 * follow, then levelling or death. Input raises flags that steering turns into motion for the
 * local hero; other heroes take their movement state from the animation id. UpdateAnimation reads
 * that movement state and the cast flag to choose clips. Destroy empties health and energy and
 * starts a timed freeze, which UpdateDeath ends; on the authority UpdateDeath also calls Revive
 * once enough energy is back.
 */
#include "gravelmarch/Game/HeroUnit.h"

#include "core/LuaLookup.h"
#include "core/Math/Matrix4.h"
#include "core/Renderer/AnimatedMeshInstance.h"
#include "core/Renderer/ParticleEmitter.h"
#include "core/Renderer/ParticleSystemManager.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Renderer.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ReportOnce.h"
#include "gravelmarch/Game/StatusManager.h"
#include "gravelmarch/Game/UnitStateTables.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Marks entries not yet set: an ordinary experience total does not reach it, and CheckLevelTable
// recognises a gap by it.
constexpr int kUnreachable = INT_MAX;
constexpr double kBlendSeconds = 0.3;

// A missing NUM_LEVELS reads -1: one level, and the table keeps its one entry.
int LevelCount() { return std::max(1, tessel::GetLuaInt("NUM_LEVELS")); }

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

// Takes the pointer by reference so that the hero's own field ends up null, which lets
// SetCastEffect spawn a new emitter later.
void Retire(tessel::ParticleEmitter*& emitter)
{
    if (emitter == nullptr)
        return;
    if (emitter->alive)
        emitter->Retire();
    // The emitter must not read the hero's wrist once the hero is gone.
    emitter->followPosition = false;
    emitter->followedPosition = nullptr;
    emitter = nullptr;
}

}  // namespace

HeroUnit::HeroUnit()
    : m_machine(this),
      m_summoningDistance(tessel::GetLuaFloat("SUMMONING_DISTANCE")),
      m_levelCount(LevelCount()),
      m_levelRequirements(static_cast<std::size_t>(std::max(1, m_levelCount - 1)), kUnreachable)
{
    // With 0 here a living hero leaves level 0 on its first update even without experience,
    // provided NUM_LEVELS is at least 2.
    m_levelRequirements[0] = 0;
    m_class = tessel::GetLuaInt("CLASS_HERO_UNIT");
    m_selectable = false;
    EnterInitialState();
}

void HeroUnit::EnterInitialState()
{
    m_machine.SetCurrentState(UnitStateTables::Hero().idle);
}

void HeroUnit::ChangeState(int state)
{
    if (const char* table = UnitStateTables::Hero().TableFor(state))
        m_machine.ChangeState(table);
}

HeroUnit::~HeroUnit()
{
    RetireCastEmitters();
}

bool HeroUnit::IsOnClient() const
{
    return !Objects().IsAuthority();
}

void HeroUnit::SetInputFlag(int input)
{
    if (input == tessel::GetLuaInt("INPUT_ROTATE_HERO_LEFT"))
        m_rotateLeft = true;
    else if (input == tessel::GetLuaInt("INPUT_ROTATE_HERO_RIGHT"))
        m_rotateRight = true;
    else if (input == tessel::GetLuaInt("INPUT_MOVE_HERO_FORWARD"))
        m_moveForward = true;
    else if (input == tessel::GetLuaInt("INPUT_MOVE_HERO_BACKWARD"))
        m_moveBackward = true;
}

void HeroUnit::Update(float dt)
{
    // The hero's own update: no recorded time step and no drift along the look axis.
    UpdateMovement(dt);
    // Cleared as soon as steering has had its chance to read them, so input has to be raised again
    // before each update to keep the hero moving.
    m_rotateRight = m_rotateLeft = m_moveForward = m_moveBackward = false;
    m_machine.Update();
    UpdateWrists();
    if (IsAlive()) {
        // Gains at most one level per update, and experience is not spent. With NUM_LEVELS = 4,
        // entries 0, 100, 250 and 300 experience, a hero at level 0 reaches 1, 2 and 3 in three
        // updates. Stopping at the last level also keeps the index inside the table.
        const int last = GetLevelCount() - 1;
        if (m_level < last && m_experience >= m_levelRequirements[m_level])
            ++m_level;
    } else {
        UpdateDeath();
    }
}

void HeroUnit::UpdateMovement(float dt)
{
    if (m_localHero) {
        if (m_canAct)
            SteerLocalHero(dt);
        return;
    }
    if (m_animation == 1)
        m_movement = kForward;
    else if (m_animation == 0)
        m_movement = kStill;
}

float HeroUnit::SlopeFactor() const
{
    const math::Vector3 normal = math::Vector3Normalize(m_renderNode->groundNormal);
    math::Vector3 facing = math::Vector3Normalize(m_renderNode->GetTransform().GetLook());
    // Walking backward reverses the direction tested, so backing down a hill counts as downhill.
    if (m_moveBackward)
        facing = facing * -1.0f;
    const float a = normal.y;
    // A dot product of 0 or more means level or downhill: a normal height of 1 or 0.8 then gives
    // the cap of 1.2. Uphill, 0.8 gives 0.8, while 0.3 gives 0 and the hero does not advance.
    if (math::Vector3DotProduct(normal, facing) >= 0.0f)
        return std::min(a + 1.0f, 1.2f);
    return a >= 0.4f ? a : 0.0f;
}

void HeroUnit::SteerLocalHero(float dt)
{
    if (m_renderNode == nullptr)
        return;
    const float k = SlopeFactor();
    m_movement = kStill;
    math::Transform& transform = m_renderNode->GetTransform();
    if (m_rotateRight)
        transform.Yaw(-dt * GetStatRotationSpeed());
    if (m_rotateLeft)
        transform.Yaw(dt * GetStatRotationSpeed());
    if (m_moveForward) {
        transform.MoveAlongLook(k * GetStatMaxSpeed() * dt);
        m_movement = kForward;
    } else if (m_moveBackward) {
        transform.MoveAlongLook(-k * GetStatMaxSpeed() * dt);
        m_movement = kBackward;
    }
}

void HeroUnit::UpdateDeath()
{
    if (m_deathFrozen) {
        // A spell that lets its targets act again must not cut the freeze short.
        m_canAct = false;
        // Destroy reset this timer. When the freeze ends the hero may act again but is still dead,
        // so the local player gets the dead-hero pass and any other hero's node is hidden.
        if (m_timer.GetElapsedSeconds() > tessel::GetLuaInt("DEATH_DURATION")) {
            m_deathFrozen = false;
            m_canAct = true;
            PlayAnimation(0);
            if (m_localHero)
                SetLocalScreenPass(tessel::Renderer::kDeadHeroPass);
            else
                ShowAsOtherHero(false);
        }
    }
    // Clients do not decide this themselves. With a fraction of 0.5 and a maximum of 200, the hero
    // revives at 100 energy, even if the freeze is still running.
    if (Objects().IsAuthority() && m_energy >= tessel::GetLuaFloat("REVIVE_ENERGY_FRACTION") * m_maxEnergy)
        Revive();
}

void HeroUnit::ShowAsOtherHero(bool visible)
{
    if (m_renderNode != nullptr)
        m_renderNode->visible = visible;
}

void HeroUnit::Destroy()
{
    m_currentHealth = 0;
    // Energy must restart from 0, or the authority's check in UpdateDeath could revive at once a
    // hero that died with plenty left.
    m_energy = 0.0f;
    m_alive = false;
    m_canAct = false;
    m_deathFrozen = true;
    m_timer.Reset();
    PlayAnimation(3);
    tessel::Singleton<StatusManager>::Instance().RemoveObjectStatuses(m_objectId);
}

void HeroUnit::Revive()
{
    m_currentHealth = m_maxHealth;
    m_alive = true;
    if (m_deathFrozen) {
        // Revived before the freeze ran out (a revive fraction of 0, or a record saying so):
        // nothing else would ever let it act again or lift it out of its death pose.
        m_deathFrozen = false;
        m_canAct = true;
        PlayAnimation(0);
    }
    if (IsOnClient() && m_localHero)
        SetLocalScreenPass(tessel::Renderer::kNormalPass);
    else if (IsOnClient())
        ShowAsOtherHero(true);
}

void HeroUnit::SetLocalScreenPass(uint32_t pass)
{
    tessel::Renderer* renderer = Objects().GetRenderer();
    if (renderer != nullptr && renderer->GetVertexShaderVersion() != tessel::Renderer::VertexShaderVersion(1, 1))
        renderer->SetPostProcessPass(pass);
}

void HeroUnit::UpdateAnimation(float dt)
{
    tessel::AnimatedMeshInstance* controller = GetAnimationController();
    if (controller == nullptr)
        return;
    const bool moving = m_movement != kStill;
    switch (controller->CurrentAnimation()) {
    case 0:
        if (moving)
            BlendAnimation(1, kBlendSeconds);
        break;
    case 1:
        if (!moving)
            BlendAnimation(0, kBlendSeconds);
        break;
    // Clip 2 stays current while the cast effect is on; once it is off, the clip still has to
    // finish before blending to moving or standing.
    case 2:
        if (!m_castEffect && controller->IsCurrentAnimationDone())
            BlendAnimation(moving ? 1 : 0, kBlendSeconds);
        break;
    case 3:
        if (controller->IsCurrentAnimationDone())
            return;  // the last pose of the death stays
        break;
    default:
        break;
    }
    controller->Update(dt);
}

void HeroUnit::UpdateWrists()
{
    tessel::AnimatedMeshInstance* controller = GetAnimationController();
    if (controller == nullptr || m_renderNode == nullptr || !m_castEffect || !IsOnClient() ||
        m_faction != tessel::GetLuaInt("FACTION_ZOMBIE"))
        return;
    // The emitter reads this member through a pointer, so writing it moves the glow. The old value
    // is passed as the fallback, which leaves the wrist in place when the bone is not found.
    if (m_leftEmitter != nullptr)
        m_leftWrist = BonePosition("ltWrist", m_leftWrist);
    if (m_rightEmitter != nullptr)
        m_rightWrist = BonePosition("rtWrist", m_rightWrist);
}

void HeroUnit::AddEnergy(float v)
{
    m_energy += v;
    if (m_energy > m_maxEnergy)
        m_energy = m_maxEnergy;
}

void HeroUnit::UseEnergy(float v)
{
    m_energy -= v;
    if (m_energy < 0.0f)
        m_energy = 0.0f;
}

void HeroUnit::SetStatMaxEnergy(float energy)
{
    m_maxEnergy = energy;
    m_energy = energy;
}

void HeroUnit::SetLevelRequirement(int level, int experience)
{
    // With NUM_LEVELS = 5 the valid levels are 0 to 3; level 4 is the last and needs no entry, as
    // nothing follows it.
    if (level >= 0 && level <= m_levelCount - 2)
        m_levelRequirements[level] = experience;
}

int HeroUnit::GetLevelRequirement(int level) const
{
    if (level < 0 || level > m_levelCount - 2)
        return -1;
    return m_levelRequirements[level];
}

bool HeroUnit::CheckLevelTable(const char* initialiser) const
{
    const std::string name = initialiser;
    if (m_levelCount < 2) {
        ReportOnce(name + ":levels", "Hero level table of " + name +
                                         ": NUM_LEVELS is missing or below 2; the hero stays at level 0");
        return false;
    }
    // Starts at 1 because the constructor has already set entry 0; with NUM_LEVELS = 2 nothing is
    // left to check. The first gap ends the search, since the hero cannot get past it.
    for (int level = 1; level <= m_levelCount - 2; ++level) {
        if (m_levelRequirements[level] == kUnreachable) {
            ReportOnce(name + ":short", "Hero level table of " + name + " is short: no experience is set for level " +
                                            std::to_string(level) + "; the hero stops there");
            return false;
        }
    }
    return true;
}

bool HeroUnit::KnowsSpell(int spell) const
{
    const auto known = m_knownSpells.find(spell);
    return known != m_knownSpells.end() && known->second <= m_level;
}

void HeroUnit::GetKnownSpells(int level, std::vector<int>& out) const
{
    for (const auto& entry : m_knownSpells) {
        if (entry.second == level)
            out.push_back(entry.first);
    }
}

void HeroUnit::SetCameraEffect(float shakeDuration, float shakeValue, float positionAmplitude, float rotationAmplitude)
{
    m_cameraEffect = CameraEffect{shakeDuration, shakeValue, positionAmplitude, rotationAmplitude};
    m_cameraEffectPending = true;
}

bool HeroUnit::TakeCameraEffect()
{
    const bool pending = m_cameraEffectPending;
    m_cameraEffectPending = false;
    return pending;
}

bool HeroUnit::TakeSummonFlag()
{
    const bool pending = m_summonPending;
    m_summonPending = false;
    return pending;
}

math::Vector3 HeroUnit::GetSummonPosition() const
{
    return GetPosition() + GetAtVector() * m_summoningDistance;
}

void HeroUnit::SetCastEffect(bool on)
{
    // Stored before the client check, so the authority knows of the cast too; only the emitters
    // are limited to clients.
    m_castEffect = on;
    if (!IsOnClient())
        return;
    if (!on) {
        RetireCastEmitters();
        return;
    }
    tessel::ParticleSystemManager* particles = Objects().GetParticleSystemManager();
    if (particles == nullptr)
        return;
    static const math::Vector3 kNoDirection;
    if (m_faction == tessel::GetLuaInt("FACTION_ROBOT")) {
        if (m_leftEmitter == nullptr) {
            const math::Vector3 position = GetPosition();
            m_leftEmitter = particles->SpawnEmitter(23, &position, &kNoDirection, false, false);
        }
    } else if (m_faction == tessel::GetLuaInt("FACTION_ZOMBIE")) {
        // Without a skeleton (or the bone) the wrists are taken at the hero's position.
        if (m_leftEmitter == nullptr) {
            m_leftWrist = BonePosition("ltWrist", GetPosition());
            // Passes the address of a member, not of a local as for the robot, because the emitter
            // goes on reading the wrist after this call returns.
            m_leftEmitter = particles->SpawnEmitter(24, &m_leftWrist, &kNoDirection, true, false);
        }
        if (m_rightEmitter == nullptr) {
            m_rightWrist = BonePosition("rtWrist", GetPosition());
            m_rightEmitter = particles->SpawnEmitter(24, &m_rightWrist, &kNoDirection, true, false);
        }
    }
}

void HeroUnit::RetireCastEmitters()
{
    Retire(m_leftEmitter);
    Retire(m_rightEmitter);
}
