// ObjectManager's side of the snapshot exchange: on a client, the server's records become the
// client's objects; on the server, a client's report places its own hero. Kept apart from the
// registry's other rules because only the game-state update and its tests reach it.
#include "gravelmarch/Game/ObjectManager.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "core/LuaLookup.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Protocol/HeroState.h"
#include "gravelmarch/Protocol/ObjectState.h"

namespace {

const tessel::LuaKey kFlagDestroyUnit("FLAG_DESTROY_UNIT");
const tessel::LuaKey kClassHeroUnit("CLASS_HERO_UNIT");
const tessel::LuaKey kPowerCell("POWER_CELL");

// A record's flag is compared with the script's value taken as a signed byte.
bool IsDestroyRecord(const ObjectState& record)
{
    const auto destroy = static_cast<std::int8_t>(static_cast<std::uint8_t>(tessel::GetLuaInt(kFlagDestroyUnit) & 0xFF));
    return record.GetRecordFlag() == destroy;
}

math::Vector3 RecordPosition(const ObjectState& record)
{
    return math::Vector3(record.GetPositionX(), 0.0f, record.GetPositionZ());
}

math::Vector3 RecordFacing(const ObjectState& record)
{
    return math::Vector3(record.GetFacingX(), 0.0f, record.GetFacingZ());
}

// Position on the ground plane and facing as the record has them; the height stays the client's.
// A facing part that is already the record's is left alone (most objects do not turn between two
// snapshots, and each change rebuilds the axes).
void PlaceAsRecorded(IBaseObject& object, const ObjectState& record)
{
    object.SetNodePosition(math::Vector3(record.GetPositionX(), object.GetPositionY(), record.GetPositionZ()));
    const tessel::RenderNode* node = object.GetRenderNode();
    if (node == nullptr)
        return;
    if (node->GetTransform().GetLook().x != record.GetFacingX())
        object.SetAtVectorX(record.GetFacingX());
    if (node->GetTransform().GetLook().z != record.GetFacingZ())
        object.SetAtVectorZ(record.GetFacingZ());
}

}  // namespace

void ObjectManager::SetObjectPosition(int id, const math::Vector3& position)
{
    if (IBaseObject* object = AccessObject(id))
        object->SetNodePosition(position);
}

void ObjectManager::SetObjectFacing(int id, const math::Vector3& facing)
{
    if (IBaseObject* object = AccessObject(id))
        object->SetAtVector(facing.x, facing.y, facing.z);
}

void ObjectManager::ApplyGameState(const std::vector<ObjectState>& records)
{
    // Removal runs scripts' teardown; whatever they remove is freed after the walk.
    DeletionDeferral deferral(*this);
    const int heroClass = tessel::GetLuaInt(kClassHeroUnit);
    auto record = records.begin();
    auto it = m_objects.begin();
    while (it != m_objects.end()) {
        const int id = it->first;
        IBaseObject* object = it->second;
        if (object == nullptr) {
            it = m_objects.erase(it);
            continue;
        }
        if (object->GetObjectClass() == heroClass) {
            it = m_objects.upper_bound(id);
            continue;
        }
        // A full snapshot names every object the server has: one whose id it passed over, or one
        // past its last record, is gone there.
        if (record == records.end() || id < record->GetObjectId()) {
            RemoveObject(id);
            it = m_objects.upper_bound(id);
            continue;
        }
        if (id > record->GetObjectId()) {
            std::cout << "The gosh darn gamestate update is broke!  ObjectManager:1251-ish./n" << std::endl;
            ++record;
            it = m_objects.lower_bound(id);
            continue;
        }
        ++record;
        it = m_objects.upper_bound(id);
    }
}

void ObjectManager::ApplyObjectState(const ObjectState& record)
{
    const int id = record.GetObjectId();
    if (IsDestroyRecord(record)) {
        m_destroyedIds.push_back(id);
        RemoveObject(id);
        return;
    }
    IBaseObject* object = id >= 0 ? AccessObject(id) : nullptr;
    if (object == nullptr) {
        const int created = record.GetObjectType() == tessel::GetLuaInt(kPowerCell)
                                ? SpawnPowerCell(record.GetPowerCells(), record.GetPositionX(), 0.0f,
                                                 record.GetPositionZ(), record.GetPlayerId(), id)
                                : AddObjectF(record.GetObjectType(), record.GetPlayerId(), RecordPosition(record),
                                             RecordFacing(record), id);
        object = created != -1 ? AccessObject(created) : nullptr;
        if (object == nullptr)
            return;
    }
    // A new object takes the record's health too: made whole, it would show full health (or a dead
    // unit alive) until the next snapshot.
    const int objectId = object->GetObjectID();
    if (record.GetHealth() == 0 && object->GetCurrentHealth() >= 1) {
        object->Destroy();
        // Its death may have run a script that took it out of the world.
        if (AccessObject(objectId) != object)
            return;
    }
    object->SetHealthByRule(std::min(record.GetHealth(), object->GetStatMaxHealth()));
    PlaceAsRecorded(*object, record);
    object->SetPlayerID(record.GetPlayerId());
    object->SetTargetID(record.GetTargetId());
    object->SetCanAct(record.GetCanAct() != 0);
    object->SetCurrentSpeed(record.GetSpeed());
    object->SetTargetPosX(record.GetTargetPositionX());
    object->SetTargetPosZ(record.GetTargetPositionZ());
}

void ObjectManager::ApplyHeroState(const HeroState& record)
{
    const int id = record.GetObjectId();
    IBaseObject* object = id >= 0 ? AccessObject(id) : nullptr;
    if (object == nullptr) {
        const int created = AddObjectF(record.GetObjectType(), record.GetPlayerId(), RecordPosition(record),
                                       RecordFacing(record), id);
        object = created != -1 ? AccessObject(created) : nullptr;
    }
    // A record in the hero list about an object that is no hero is ignored.
    auto* hero = dynamic_cast<HeroUnit*>(object);
    if (hero == nullptr)
        return;
    hero->SetHealthByRule(record.GetHealth());
    if (record.GetPlayerId() == m_localPlayer) {
        // The client steers its own hero: only what the server keeps for it is taken.
        hero->SetEnergy(record.GetEnergy());
        hero->SetNumPowerCells(record.GetCarriedPowerCells());
        hero->SetExperience(record.GetExperience());
    } else {
        PlaceAsRecorded(*hero, record);
        hero->SetCurrentSpeed(record.GetSpeed());
        hero->SetAnimation(record.GetAnimation());
    }
    if (hero->IsAlive() && record.GetHealth() == 0)
        hero->Destroy();
    else if (!hero->IsAlive() && record.GetHealth() > 0)
        hero->Revive();
}
