#include "gravelmarch/Game/Status.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/ObjectManager.h"

Status::Status(int type, int objectId, float duration) : m_type(type), m_objectId(objectId), m_duration(duration)
{
}

BaseUnit* Status::FindUnit() const
{
    IBaseObject* object = tessel::Singleton<ObjectManager>::Instance().AccessObject(m_objectId);
    if (object == nullptr || !BaseUnit::IsUnitClass(object->GetObjectClass()))
        return nullptr;
    return static_cast<BaseUnit*>(object);
}
