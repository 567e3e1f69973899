#pragma once
// A player's headquarters; the player whose base falls has lost. Its statistics and mesh come
// from the script initialiser "InitMainBase".
#include "gravelmarch/Game/IBaseObject.h"

class MainBase : public IBaseObject {
public:
    // The form scripts construct: defaults only, no initialiser.
    MainBase();
    // The form the registry builds: class, faction and the type that goes with the faction,
    // then "InitMainBase", then full health.
    explicit MainBase(int faction);

    void Init() override;
    // Raises the under-attack flag (even at 0 health), then takes the damage.
    bool TakeDamage(int damage) override;
    // The explosions (systems 7 and 8) at the base; the base keeps its node and stays listed in
    // the world. Ending the match is the events layer's.
    void Destroy() override;
    // Returns the under-attack flag and clears it.
    bool TakeUnderAttack();

private:
    bool m_underAttack = false;
};
