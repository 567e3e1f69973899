/*
 * Stores a status's type, unit id and duration, and resolves the id anew on each lookup, keeping
 * no pointer.
 */
#include "gravelmarch/Game/Status.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

Status::Status(int type, int objectId, float duration) : m_type(type), m_objectId(objectId), m_duration(duration)
{
}

BaseUnit* Status::FindUnit() const
{
    return BaseUnit::AsUnit(tessel::Singleton<ObjectManager>::Instance().AccessObject(m_objectId));
}
