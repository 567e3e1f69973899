#pragma once
// A spinning pick-up that a dying unit leaves behind; a hero collects it to pay for summons.
// It has no script initialiser.
#include "gravelmarch/Game/IBaseObject.h"

namespace tessel {
class ParticleEmitter;
}

class PowerCell : public IBaseObject {
public:
    PowerCell();
    ~PowerCell() override;

    // On a client, the glow that follows the cell (system 5 for player 0, else 6), made once.
    void SpawnEmitter();
    // Spins; an inactive cell asks for its own removal.
    void Update(float dt) override;
    // Restarts the timer and makes the cell inactive.
    void Destroy() override;

    int GetCellCount() const { return m_cellCount; }
    void SetCellCount(int cells) { m_cellCount = cells; }
    bool IsActive() const { return m_active != 0; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    tessel::ParticleEmitter* GetEmitter() const { return m_emitter; }

protected:
    int m_cellCount = 0;
    int m_active = 1;
    tessel::ParticleEmitter* m_emitter = nullptr;
    float m_rotationSpeed;
};
