/*
 * Works out where each member of a formation should stand around its leader. Run drops formations
 * whose leader is dead or which are empty, and refreshes the others: members that left are erased,
 * and the rest are placed by their own formation type. Members of one type are numbered in slot
 * order, so the order of the slots decides who stands where. Circle members are only collected at
 * first, because their radius depends on how many there are.
 */
#include "gravelmarch/Game/ServerFormationUpdate.h"

#include "core/LuaLookup.h"
#include "core/Renderer/RenderNode.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/BaseUnit.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kTwoPi = 6.28318f;

// The leader's position and the two axes along which the line, skirmish and phalanx offsets are
// measured.
struct LeaderFrame {
    math::Vector3 position;
    math::Vector3 right;
    math::Vector3 forward;
};

// Counts the members already placed for each type, so each count is the next member's index. It
// lives for one leader's update; the circle's pointers go into the slot vector, which must not
// grow or shrink meanwhile.
struct TypeCounters {
    int line = 0;
    int skirmish = 0;
    int phalanx = 0;
    std::vector<FormationSlot*> circle;
};

// Even indices go to the right of the leader, odd ones to the left.
float Sign(int j) { return j % 2 == 0 ? 1.0f : -1.0f; }

void Place(FormationSlot& slot, const math::Vector3& p)
{
    slot.x = p.x;
    slot.y = p.y;
    slot.z = p.z;
}

// A unit leader's axes are its own right and forward axes. A structure answers a zero forward axis,
// which would put the first skirmisher at the structure's centre and stack the phalanx's ranks on
// one another, so its node's axes stand in for it (the world's without a node).
LeaderFrame FrameOf(const IBaseObject& leader)
{
    if (const BaseUnit* unit = BaseUnit::AsUnit(&leader))
        return LeaderFrame{leader.GetPosition(), unit->GetRightVector(), unit->GetAtVector()};
    const tessel::RenderNode* node = leader.GetRenderNode();
    if (node == nullptr)
        return LeaderFrame{leader.GetPosition(), math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(0.0f, 0.0f, 1.0f)};
    const math::Transform& axes = node->GetTransform();
    // The axes are brought to length 1, so that a scaled node does not stretch the spacing.
    return LeaderFrame{leader.GetPosition(), math::Vector3Normalize(axes.GetRight()),
                       math::Vector3Normalize(axes.GetLook())};
}

// A type that matches none of these globals leaves the slot's position as it was.
void PlaceByType(FormationSlot& slot, int type, const LeaderFrame& f, float s, TypeCounters& counters)
{
    if (type == tessel::GetLuaInt("NO_FORMATION") || type == tessel::GetLuaInt("LINE_FORMATION")) {
        const int j = counters.line++;
        // The line fills outward on both sides: j = 0, 1, 2, 3 stand at +1, -1, +2 and -2
        // spacings, and the leader keeps the middle.
        Place(slot, f.position + f.right * (Sign(j) * static_cast<float>(j / 2 + 1) * s));
    } else if (type == tessel::GetLuaInt("SKIRMISH_FORMATION")) {
        const int j = counters.skirmish++;
        // A zigzag ahead of the leader: j = 0 stands in the centre two spacings forward, j = 1 and
        // 2 one to each side and one forward, j = 3 and 4 two to each side and two forward.
        Place(slot, f.position + f.right * (Sign(j) * static_cast<float>(j / 2 + j % 2) * s) +
                        f.forward * (static_cast<float>(((j + 3) / 2) % 2 + 1) * s));
    } else if (type == tessel::GetLuaInt("PHALANX_FORMATION")) {
        const int j = counters.phalanx++;
        // Two ranks behind the leader, filled four members at a time: j = 0 and 1 stand half a
        // spacing to each side in the first rank, j = 2 and 3 behind them in the second, and j = 4
        // starts the next columns at 1.5.
        Place(slot, f.position + f.right * (Sign(j) * (static_cast<float>(j / 4) + 0.5f) * s) -
                        f.forward * (static_cast<float>((j / 2) % 2 + 1) * s));
    } else if (type == tessel::GetLuaInt("CIRCLE_FORMATION")) {
        counters.circle.push_back(&slot);
    }
}

void PlaceCircle(const std::vector<FormationSlot*>& circle, const math::Vector3& centre, float s)
{
    if (circle.empty())
        return;
    const float n = static_cast<float>(circle.size());
    // The circumference is n spacings, so neighbours are one spacing apart along the arc: 4
    // members at spacing 10 give a radius of about 6.37 and a quarter turn between them. The
    // angles start at the world's x axis, so the circle does not turn with the leader.
    const float radius = n * s / kTwoPi;
    const float step = kTwoPi / n;
    for (std::size_t c = 0; c < circle.size(); ++c) {
        const float angle = static_cast<float>(c) * step;
        Place(*circle[c], math::Vector3(centre.x + radius * std::cos(angle), centre.y,
                                        centre.z + radius * std::sin(angle)));
    }
}

bool StillDefends(ObjectManager& objects, int memberId, int leaderId)
{
    // The test for life comes first, so that only a living member is looked up.
    return objects.ObjectAlive(memberId) && objects.AccessObject(memberId)->GetDefendID() == leaderId;
}

// Erases members that died or defend someone else (the others keep their order), then places the rest.
void UpdateFormation(int leaderId, std::vector<FormationSlot>& slots, float spacing)
{
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](const FormationSlot& slot) { return !StillDefends(objects, slot.memberId, leaderId); }),
                slots.end());
    // The leader is used without a check because Run calls this only for living leaders; the
    // members below are covered by the erase above.
    const LeaderFrame frame = FrameOf(*objects.AccessObject(leaderId));
    TypeCounters counters;
    for (FormationSlot& slot : slots)
        PlaceByType(slot, objects.AccessObject(slot.memberId)->GetFormationType(), frame, spacing, counters);
    PlaceCircle(counters.circle, frame.position, spacing);
}

}  // namespace

void ServerFormationUpdate::Run(FormationManager& manager)
{
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    // Leaders are noted here and erased after the loop, since erasing an entry while the loop
    // stands on it would break the iteration.
    std::vector<int> gone;
    for (auto& entry : manager.GetFormations()) {
        if (!objects.ObjectAlive(entry.first) || entry.second.empty()) {
            gone.push_back(entry.first);
            continue;
        }
        // A formation that loses its last member in this call stays as an empty entry until the
        // next Run removes it.
        UpdateFormation(entry.first, entry.second, manager.GetSpacing());
    }
    for (int leader : gone)
        manager.GetFormations().erase(leader);
}
