/*
 * Hands its own cast time and glow system to the shared owner change.
 */
#include "gravelmarch/Game/SpellConvert.h"

SpellConvert::SpellConvert() : SpellOwnerChange(kCastTime, kGlowSystem) {}
