#pragma once
// The server's per-tick move of the defend formations: formations whose leader is gone (or that
// have no members) are dropped, members that died or now defend another unit lose their slot,
// and every other member's slot is recomputed from the leader's position and axes by the
// member's own formation type (each type counted on its own; the leader is not a slot):
//   line:     beside the leader, 1, 1, 2, 2 ... spacings out, right side first;
//   skirmish: ahead of the leader, first on its axis, then alternating sides;
//   phalanx:  behind the leader in ranks one and two spacings back;
//   circle:   around the leader at its height.
class FormationManager;

class ServerFormationUpdate {
public:
    static void Run(FormationManager& formations);
};
