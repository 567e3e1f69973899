#pragma once
// Letting go of a pooled particle emitter that follows a position owned by the caller (a unit's
// spine, a status's copy of a unit's position). The pool recycles an emitter whose lifetime has
// ended, so the held pointer is touched only while the emitter still follows that position: then
// it is retired and stops following. The pointer is cleared either way.
#include "core/Math/Vector3.h"

namespace tessel {
class ParticleEmitter;
}

void ReleaseFollowingEmitter(tessel::ParticleEmitter*& emitter, const math::Vector3* followed);
