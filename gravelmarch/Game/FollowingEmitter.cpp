/*
 * Lets go of a held emitter, telling ownership by address: the caller must pass the very vector
 * the emitter was given, not an equal copy.
 */
#include "gravelmarch/Game/FollowingEmitter.h"

#include "core/Renderer/ParticleEmitter.h"

void ReleaseFollowingEmitter(tessel::ParticleEmitter*& emitter, const math::Vector3* followed)
{
    if (emitter == nullptr)
        return;
    if (emitter->followedPosition == followed) {
        if (emitter->alive)
            emitter->Retire();
        emitter->followPosition = false;
        emitter->followedPosition = nullptr;
    }
    emitter = nullptr;
}
