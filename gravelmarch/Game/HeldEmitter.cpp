/*
 * Keeps at most one emitter and reaches it through Get, which first drops one that has ended, so
 * Release retires an emitter only while it lives.
 */
#include "gravelmarch/Game/HeldEmitter.h"

#include "core/Renderer/ParticleEmitter.h"

HeldEmitter::~HeldEmitter()
{
    Release();
}

void HeldEmitter::Hold(tessel::ParticleEmitter* emitter)
{
    Release();
    m_emitter = emitter != nullptr && emitter->alive ? emitter : nullptr;
}

tessel::ParticleEmitter* HeldEmitter::Get()
{
    if (m_emitter != nullptr && !m_emitter->alive)
        m_emitter = nullptr;
    return m_emitter;
}

void HeldEmitter::Release()
{
    if (tessel::ParticleEmitter* emitter = Get())
        emitter->Retire();
    m_emitter = nullptr;
}
