/*
 * Reads the new owner from the caster when asked, so a caster already gone yields no owner.
 */
#include "gravelmarch/Game/SpellCapture.h"

#include "gravelmarch/Game/HeroUnit.h"

SpellCapture::SpellCapture() : SpellOwnerChange(kCastTime, kGlowSystem) {}

bool SpellCapture::NewOwner(int& player) const
{
    const HeroUnit* caster = GetCaster();
    if (caster == nullptr)
        return false;
    player = caster->GetPlayerID();
    return true;
}
