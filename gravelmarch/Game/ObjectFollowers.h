#pragma once
// Emitters that follow a game object after the spell that made them has finished (the heal's crosses rise around
// the healed unit for a while). An emitter never points into the object, which may be freed at any time: it
// follows a copy of the object's position kept here and brought up to date once a frame, and it is retired as
// soon as the object has left the world.
#include "core/Math/Vector3.h"
#include "gravelmarch/Game/HeldEmitter.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tessel {
class ParticleEmitter;
}

class ObjectFollowers {
public:
    ObjectFollowers();
    ~ObjectFollowers();
    ObjectFollowers(const ObjectFollowers&) = delete;
    ObjectFollowers& operator=(const ObjectFollowers&) = delete;

    // From now on the emitter follows the object (nothing for an emitter that has ended or an object not in the
    // world).
    void Follow(tessel::ParticleEmitter* emitter, int objectId);
    // Once a frame: every followed position is brought up to date; an emitter whose object has gone is retired,
    // one that ended by itself forgotten.
    void Update();
    // Retires every emitter and forgets them all.
    void Clear();
    std::size_t Count() const { return m_followers.size(); }

private:
    struct Follower {
        HeldEmitter emitter;
        int objectId = -1;
        math::Vector3 position;
    };
    // Each follower stays where it is in memory: its emitter reads the position through a pointer.
    std::vector<std::unique_ptr<Follower>> m_followers;
};
