#pragma once
// A pooled particle emitter a spell keeps across frames (the glow on a target being captured, the charge of an
// ion strike). The pool hands an emitter that ended out again only at its update after the one that ended it,
// so a holder that looks once a frame lets go of an ended emitter before it can name another effect. Letting go
// retires the emitter while it lives; the destructor lets go.
namespace tessel {
class ParticleEmitter;
}

class HeldEmitter {
public:
    HeldEmitter() = default;
    ~HeldEmitter();
    HeldEmitter(const HeldEmitter&) = delete;
    HeldEmitter& operator=(const HeldEmitter&) = delete;

    // Lets go of the emitter held before and keeps this one (none when it is null or has already ended, as the
    // pool's stand-in for an exhausted pool has).
    void Hold(tessel::ParticleEmitter* emitter);
    // The emitter while it lives; one that ended by itself is forgotten here. Ask once a frame.
    tessel::ParticleEmitter* Get();
    // Retires the emitter while it lives and forgets it.
    void Release();

private:
    tessel::ParticleEmitter* m_emitter = nullptr;
};
