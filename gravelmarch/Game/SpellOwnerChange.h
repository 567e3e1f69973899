#pragma once
// What capture and convert share: while the hero casts, a glow marks the target; when the cast is done the
// target changes owner (when it is still in the world) and the glow ends.
#include "gravelmarch/Game/HeldEmitter.h"
#include "gravelmarch/Game/Spell.h"

class SpellOwnerChange : public Spell {
public:
    void Start() override;
    void UpdateCast() override;
    void Apply() override;

protected:
    SpellOwnerChange(float castTime, int glowSystem);
    // The player the target goes to; false when it goes to nobody new (the change is skipped).
    virtual bool NewOwner(int& player) const = 0;

private:
    int m_glowSystem;
    HeldEmitter m_targetEmitter;
};
