#pragma once
// Formations of units, in two forms. For a position order given to a group, ComputeFormation
// spreads the group over slots around the clicked point. For defend orders, the authority files
// each defender in its leader's formation (AddToFormation); the server's tick moves the slots
// with the leader (UpdateFormations) and the defenders' scripts ask GetFormationPos where to
// stand. Formation types are the Lua globals LINE_FORMATION, SKIRMISH_FORMATION,
// PHALANX_FORMATION and CIRCLE_FORMATION (NO_FORMATION counts as a line).
//
// Reached through tessel::Singleton<FormationManager>::Instance() or GetFormationMgr().
#include "core/Math/Vector3.h"
#include "gravelmarch/Game/FormationSlot.h"

#include <map>
#include <vector>

class FormationManager {
public:
    using Formations = std::map<int, std::vector<FormationSlot>>;

    static constexpr float kSpacing = 5.0f;

    FormationManager() = default;
    FormationManager(const FormationManager&) = delete;
    FormationManager& operator=(const FormationManager&) = delete;

    // Files the member at the end of the leader's formation, at the leader's position. False for
    // an id of -1, a member equal to its leader, or a leader that is gone (its entry is erased).
    bool AddToFormation(int leaderId, int memberId);
    // Erases the member's first slot; an emptied formation is erased.
    void RemoveFromFormation(int leaderId, int memberId);
    // The member's slot as (x, 0, z); the origin when it has none.
    math::Vector3 GetFormationPos(int leaderId, int memberId) const;
    // Appends one slot per member for an order at the point. Leading ids that name no object
    // are dropped from the list first; the direction of the formation runs from the first
    // member to the point, taken on the ground plane.
    void ComputeFormation(std::vector<int>& members, math::Vector3 point, int formationType,
                          std::vector<math::Vector3>& out) const;
    // The server's per-tick move of every formation with its leader.
    void UpdateFormations();

    float GetSpacing() const { return m_spacing; }
    Formations& GetFormations() { return m_formations; }
    const Formations& GetFormations() const { return m_formations; }
    void Clear() { m_formations.clear(); }

private:
    float m_spacing = kSpacing;
    Formations m_formations;
};

// The manager, created on first use (also the script function "GetFormationMgr").
FormationManager* GetFormationMgr();
