/*
 * Follow pairs an emitter with a stored copy of an object's position, Update refreshes the copies
 * and drops finished pairs, and Clear drops them all. Dropping a pair also retires its emitter.
 */
#include "gravelmarch/Game/ObjectFollowers.h"

#include "core/Renderer/ParticleEmitter.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <algorithm>

ObjectFollowers::ObjectFollowers() = default;
ObjectFollowers::~ObjectFollowers() = default;

void ObjectFollowers::Follow(tessel::ParticleEmitter* emitter, int objectId)
{
    const IBaseObject* object = tessel::Singleton<ObjectManager>::Instance().AccessObject(objectId);
    if (emitter == nullptr || !emitter->alive || object == nullptr)
        return;
    auto follower = std::make_unique<Follower>();
    follower->emitter.Hold(emitter);
    follower->objectId = objectId;
    // Filled in before the emitter gets the address, so it has a real position even ahead of the
    // first Update.
    follower->position = object->GetPosition();
    emitter->followPosition = true;
    emitter->followedPosition = &follower->position;
    m_followers.push_back(std::move(follower));
}

void ObjectFollowers::Update()
{
    const ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    auto gone = [&objects](const std::unique_ptr<Follower>& follower) {
        if (follower->emitter.Get() == nullptr)
            return true;
        // Looked up afresh by id on each pass, because a pointer kept from the last frame could
        // outlive the object.
        const IBaseObject* object = objects.AccessObject(follower->objectId);
        if (object == nullptr)
            return true;  // the emitter is retired as the follower goes
        follower->position = object->GetPosition();
        return false;
    };
    m_followers.erase(std::remove_if(m_followers.begin(), m_followers.end(), gone), m_followers.end());
}

void ObjectFollowers::Clear()
{
    m_followers.clear();
}
