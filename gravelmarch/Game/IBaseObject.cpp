/*
 * Holds the state common to game objects and guards each use of the render node, so an object
 * without one still answers. SetMesh creates the node from faction and class, and the object
 * deletes it when destroyed. Health changes through TakeDamage or through SetHealthByRule, and
 * only the latter raises the damaged flag. The facing methods rebuild the node's axes with cross
 * products.
 */
#include "gravelmarch/Game/IBaseObject.h"

#include "core/LuaLookup.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/RenderNodeFactory.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <climits>

namespace {
// GetPosition returns a reference, so its fallback must outlive the call.
const math::Vector3 kOrigin;
}

IBaseObject::IBaseObject()
    : m_type(tessel::GetLuaInt("NO_TYPE")),
      m_class(tessel::GetLuaInt("NO_CLASS")),
      m_faction(tessel::GetLuaInt("NO_FACTION")),
      m_animation(tessel::GetLuaInt("NO_ANIMATION"))
{
}

IBaseObject::~IBaseObject()
{
    // Every handle a script kept now answers as gone.
    if (m_scriptLife)
        *m_scriptLife = nullptr;
    if (m_renderNode != nullptr) {
        m_renderNode->ReleaseResources();
        delete m_renderNode;
    }
}

std::shared_ptr<IBaseObject* const> IBaseObject::GetScriptLife()
{
    // Made once and shared, so the single null written by the destructor reaches every holder. The
    // token does not keep the object alive.
    if (!m_scriptLife)
        m_scriptLife = std::make_shared<IBaseObject*>(this);
    return m_scriptLife;
}

const math::Vector3& IBaseObject::GetPosition() const
{
    return m_renderNode != nullptr ? m_renderNode->GetPosition() : kOrigin;
}

math::Vector3 IBaseObject::GetPosition2D() const
{
    const math::Vector3& p = GetPosition();
    return math::Vector3(p.x, 0.0f, p.z);
}

float IBaseObject::GetPositionX() const { return GetPosition().x; }
float IBaseObject::GetPositionY() const { return GetPosition().y; }
float IBaseObject::GetPositionZ() const { return GetPosition().z; }

int IBaseObject::GetFormationType() const
{
    return tessel::GetLuaInt("NO_FORMATION");
}

bool IBaseObject::SetMesh(const std::string&)
{
    // A node is made only once, so faction and class must be set before the first successful call;
    // later changes to them do not replace it.
    if (m_renderNode != nullptr)
        return true;
    const bool client = tessel::Singleton<ObjectManager>::Instance().GetLocalPlayer() >= 0;
    m_renderNode = tessel::Singleton<tessel::RenderNodeFactory>::Instance().CreateGameObjectNode(m_faction, m_class, client);
    if (m_renderNode == nullptr)
        return false;
    const math::Capsule* capsule = m_renderNode->GetCapsule();
    m_size = capsule != nullptr ? capsule->radius : 0.0f;
    return true;
}

void IBaseObject::AddToScene(tessel::Scene* scene)
{
    if (scene != nullptr && m_renderNode != nullptr)
        scene->AddNode(m_renderNode);
}

bool IBaseObject::RemoveFromScene(tessel::Scene* scene)
{
    if (scene == nullptr || m_renderNode == nullptr)
        return false;
    return scene->RemoveNode(m_renderNode);
}

bool IBaseObject::TakeDamage(int damage)
{
    // An object already at 0 returns false, so a kill is reported once: health 30 with damage 50
    // gives 0 and true, and the next hit gives false.
    if (m_currentHealth == 0)
        return false;
    // In 64 bits: a negative damage (a script's negative modifier) heals, and must not wrap health
    // around; health stays within 0 and the int maximum.
    const long long remaining = static_cast<long long>(m_currentHealth) - damage;
    if (remaining > 0) {
        m_currentHealth = remaining > INT_MAX ? INT_MAX : static_cast<int>(remaining);
        return false;
    }
    m_currentHealth = 0;
    return true;
}

void IBaseObject::FaceToward(const math::Vector3& point)
{
    SetFacing(point - GetPosition());
}

void IBaseObject::SetFacing(const math::Vector3& direction)
{
    // Kept a unit vector on the ground: a unit moves along its look axis at its speed, so a longer
    // axis would move it faster, and a tilted one would lift it off the ground.
    const math::Vector3 ground(direction.x, 0.0f, direction.z);
    if (m_renderNode == nullptr || math::Vector3LengthSquared(ground) <= 0.0f)
        return;
    const math::Vector3 look = math::Vector3Normalize(ground);
    math::Transform& transform = m_renderNode->GetTransform();
    transform.SetLook(look);
    // Up cross look gives right: up (0, 1, 0) and look (0, 0, 1) make right (1, 0, 0).
    transform.SetRight(math::Vector3Cross(transform.GetUp(), look));
}

void IBaseObject::SetAtVector(float x, float y, float z)
{
    if (m_renderNode == nullptr)
        return;
    math::Transform& transform = m_renderNode->GetTransform();
    const math::Vector3 look(x, y, z);
    transform.SetLook(look);
    // Order matters: right comes from the old up and the new look, then up is rebuilt from the new
    // look and right.
    transform.SetRight(math::Vector3Cross(transform.GetUp(), look));
    transform.SetUp(math::Vector3Cross(look, transform.GetRight()));
}

void IBaseObject::SetAtVectorX(float x)
{
    if (m_renderNode == nullptr)
        return;
    const math::Vector3& look = m_renderNode->GetTransform().GetLook();
    SetAtVector(x, look.y, look.z);
}

void IBaseObject::SetAtVectorZ(float z)
{
    if (m_renderNode == nullptr)
        return;
    const math::Vector3& look = m_renderNode->GetTransform().GetLook();
    SetAtVector(look.x, look.y, z);
}

bool IBaseObject::TakeDamagedFlag()
{
    const bool damaged = m_damaged;
    m_damaged = false;
    return damaged;
}

void IBaseObject::SetHealthByRule(int health)
{
    // Compared before the new value is stored: 50 to 30 raises the flag, 30 to 50 does not. There
    // is no cap at the maximum health here.
    if (health < m_currentHealth)
        m_damaged = true;
    m_currentHealth = health < 0 ? 0 : health;
}

void IBaseObject::SetNodePosition(const math::Vector3& position)
{
    if (m_renderNode != nullptr)
        m_renderNode->SetPosition(position);
}
