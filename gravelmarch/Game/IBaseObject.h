#pragma once
// The base of every game object kept in ObjectManager's id map: its render node, type, class,
// faction, id, owner, health, animation, a timer and a few flags, and the full set of virtual
// operations through which orders, scripts, spells, snapshots and the frame update reach any
// object without knowing its class. Most operations matter only to units; the defaults here are
// neutral (ids -1, zero vectors, no-ops). Enumerations are read from Lua when they are used.
//
// An object whose initialiser made no render node still works: the position reads as the
// origin and every node operation is skipped.
#include "core/Math/Vector3.h"
#include "core/Timer.h"

#include <memory>
#include <string>

namespace tessel {
class RenderNode;
class Scene;
}

class IBaseObject {
public:
    IBaseObject();
    virtual ~IBaseObject();
    IBaseObject(const IBaseObject&) = delete;
    IBaseObject& operator=(const IBaseObject&) = delete;

    virtual const math::Vector3& GetPosition() const;
    virtual math::Vector3 GetPosition2D() const;
    virtual float GetPositionX() const;
    virtual float GetPositionY() const;
    virtual float GetPositionZ() const;
    virtual math::Vector3 GetTargetPos2D() const { return math::Vector3(); }
    virtual float GetTargetPosX() const { return 0.0f; }
    virtual float GetTargetPosZ() const { return 0.0f; }
    virtual int GetObjectID() const { return m_objectId; }
    virtual int GetPlayerID() const { return m_player; }
    virtual int GetObjectType() const { return m_type; }
    virtual int GetObjectClass() const { return m_class; }
    virtual int GetFaction() const { return m_faction; }
    virtual int GetStatMaxHealth() const { return m_maxHealth; }
    virtual int GetDefendID() const { return -1; }
    virtual bool IsAlive() const { return true; }
    virtual int GetTargetID() const { return -1; }
    virtual float GetCurrentSpeed() const { return 0.0f; }
    virtual math::Vector3 GetAtVector() const { return math::Vector3(); }
    virtual int GetFormationType() const;
    virtual tessel::RenderNode* GetRenderNode() const { return m_renderNode; }
    virtual int GetNumPowerCells() const { return -1; }
    virtual int GetDroppedPowerCells() const { return -1; }
    virtual void SetObjectType(int type) { m_type = type; }
    virtual void SetObjectClass(int objectClass) { m_class = objectClass; }
    virtual void SetFaction(int faction) { m_faction = faction; }
    virtual void SetTargetPos(math::Vector3) {}
    virtual void SetTargetPosX(float) {}
    virtual void SetTargetPosZ(float) {}
    virtual void SetStatMaxHealth(int maxHealth) { m_maxHealth = maxHealth; }
    virtual void SetTargetID(int) {}
    virtual void SetDefendID(int) {}
    virtual void SetAlive(bool) {}
    virtual void SetFormationType(int) {}
    virtual void SetCurrentSpeed(float) {}
    virtual void SetDroppedPowerCells(int) {}
    virtual void AddTargetID(int) {}
    virtual void AddCurrentSpeed(float) {}
    virtual void AddTargetPosX(float) {}
    virtual void AddTargetPosZ(float) {}
    // Makes the render node from faction and class (the name is not used); true when a node exists.
    virtual bool SetMesh(const std::string& name);
    virtual void AddToScene(tessel::Scene* scene);
    virtual bool RemoveFromScene(tessel::Scene* scene);
    virtual void Update(float dt) { m_dt = dt; }
    virtual void EnterInitialState() {}
    virtual void Init() {}
    // Lowers health; true exactly when this damage brought it to 0.
    virtual bool TakeDamage(int damage);
    virtual void ChangeState(int) {}
    virtual void MatchSpeed(float) {}
    virtual void Destroy() {}
    virtual void UpdateAnimation(float) {}

    // Turns the object to face the point.
    void FaceToward(const math::Vector3& point);
    // Makes the direction, flattened onto the ground and normalised, the look axis; a direction with no
    // ground part changes nothing.
    void SetFacing(const math::Vector3& direction);
    // The look axis becomes (x, y, z) and the other two axes are rebuilt around it.
    void SetAtVector(float x, float y, float z);
    void SetAtVectorX(float x);
    void SetAtVectorZ(float z);
    // Returns the damaged flag and clears it.
    bool TakeDamagedFlag();

    int GetExperienceValue() const { return m_experienceValue; }
    void SetExperienceValue(int value) { m_experienceValue = value; }
    float GetObjectSize() const { return m_size; }

    void SetObjectID(int id) { m_objectId = id; }
    void SetPlayerID(int player) { m_player = player; }
    int GetCurrentHealth() const { return m_currentHealth; }
    // A drop marks the object damaged; a negative value is stored as 0.
    void SetHealthByRule(int health);
    bool IsSelectable() const { return m_selectable; }
    void SetSelectable(bool selectable) { m_selectable = selectable; }
    bool CanAct() const { return m_canAct; }
    void SetCanAct(bool canAct) { m_canAct = canAct; }
    float GetCurrentDt() const { return m_dt; }
    int GetAnimation() const { return m_animation; }
    void SetAnimation(int animation) { m_animation = animation; }
    tessel::Timer& GetTimer() { return m_timer; }
    // Places the node at the position (nothing without a node).
    void SetNodePosition(const math::Vector3& position);
    // The token scripts' handles share (ScriptHandle): it names this object until the object is
    // destroyed, then null.
    std::shared_ptr<IBaseObject* const> GetScriptLife();

protected:
    // Fills current health from max health by the health rule (every concrete constructor ends so).
    void FillHealth() { SetHealthByRule(m_maxHealth); }

    tessel::RenderNode* m_renderNode = nullptr;
    int m_type;
    int m_class;
    int m_faction;
    int m_objectId = -1;
    int m_player = -1;
    float m_dt = 0.0f;
    int m_maxHealth = 0;
    int m_currentHealth = 0;
    int m_animation;
    bool m_selectable = true;
    bool m_canAct = true;
    tessel::Timer m_timer;
    bool m_damaged = false;
    int m_experienceValue = 0;
    float m_size = 0.0f;

private:
    std::shared_ptr<IBaseObject*> m_scriptLife;  // made at the first hand-over to a script
};
