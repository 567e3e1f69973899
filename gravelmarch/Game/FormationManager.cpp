/*
 * Keeps defenders' slots per leader and works out one-off slots for position orders. The two paths
 * share only the spacing: AddToFormation, RemoveFromFormation and GetFormationPos work on the
 * stored map, while ComputeFormation leaves it alone and appends to the caller's list. A new slot
 * starts at the leader's position, and UpdateFormations hands the whole manager to
 * ServerFormationUpdate to move the slots afterwards.
 */
#include "gravelmarch/Game/FormationManager.h"

#include "core/LuaLookup.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/ServerFormationUpdate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318f;

ObjectManager& Objects() { return tessel::Singleton<ObjectManager>::Instance(); }

float Sign(int i) { return i % 2 == 0 ? 1.0f : -1.0f; }

// Members alternate between the two sides of p. With spacing 5, a line puts i = 0, 1, 2, 3 at
// +2.5, -2.5, +7.5 and -7.5 along s. Skirmish uses the same places but pushes i = 1 and 2 forward
// by 5, so neighbours zigzag. Phalanx fills blocks of four: 0 and 1 in front, 2 and 3 behind them
// by 5, then 4 starts the next column at +7.5.
math::Vector3 OrderSlot(int type, int i, const math::Vector3& p, const math::Vector3& f, const math::Vector3& s,
                        float spacing, bool& produced)
{
    produced = true;
    const float side = Sign(i);
    if (type == tessel::GetLuaInt("NO_FORMATION") || type == tessel::GetLuaInt("LINE_FORMATION"))
        return p + s * (side * (static_cast<float>(i / 2) + 0.5f) * spacing);
    if (type == tessel::GetLuaInt("SKIRMISH_FORMATION"))
        return p + s * (side * (static_cast<float>(i / 2) + 0.5f) * spacing) +
               f * (static_cast<float>(((i + 1) / 2) % 2) * spacing);
    if (type == tessel::GetLuaInt("PHALANX_FORMATION"))
        return p + s * (side * (static_cast<float>(i / 4) + 0.5f) * spacing) -
               f * (static_cast<float>((i / 2) % 2) * spacing);
    produced = false;
    return p;
}

}  // namespace

bool FormationManager::AddToFormation(int leaderId, int memberId)
{
    if (leaderId == -1 || memberId == -1 || leaderId == memberId)
        return false;
    // Removing first keeps a member to one slot per leader; adding it again moves it to the end.
    RemoveFromFormation(leaderId, memberId);
    IBaseObject* leader = Objects().AccessObject(leaderId);
    if (leader == nullptr) {
        m_formations.erase(leaderId);
        return false;
    }
    const math::Vector3 position = leader->GetPosition();
    m_formations[leaderId].push_back(FormationSlot{memberId, position.x, position.y, position.z});
    return true;
}

void FormationManager::RemoveFromFormation(int leaderId, int memberId)
{
    if (leaderId == -1 || memberId == -1)
        return;
    auto formation = m_formations.find(leaderId);
    if (formation == m_formations.end())
        return;
    std::vector<FormationSlot>& slots = formation->second;
    auto slot = std::find_if(slots.begin(), slots.end(),
                             [memberId](const FormationSlot& s) { return s.memberId == memberId; });
    if (slot != slots.end())
        slots.erase(slot);
    // Only the vector has changed so far, so the map iterator is still valid here.
    if (slots.empty())
        m_formations.erase(formation);
}

math::Vector3 FormationManager::GetFormationPos(int leaderId, int memberId) const
{
    if (leaderId == -1 || memberId == -1)
        return math::Vector3();
    auto formation = m_formations.find(leaderId);
    if (formation == m_formations.end())
        return math::Vector3();
    for (const FormationSlot& slot : formation->second) {
        if (slot.memberId == memberId)
            return math::Vector3(slot.x, 0.0f, slot.z);
    }
    return math::Vector3();
}

void FormationManager::ComputeFormation(std::vector<int>& members, math::Vector3 point, int formationType,
                                        std::vector<math::Vector3>& out) const
{
    ObjectManager& objects = Objects();
    // Only leading ids are checked, because the first member's position sets the direction; a
    // later id that names no object still takes a slot.
    while (!members.empty() && !objects.ObjectExists(members.front()))
        members.erase(members.begin());
    if (members.empty())
        return;
    if (members.size() == 1) {
        out.push_back(point);
        return;
    }
    // Flat: orders carry only x and z, and a height difference must not shrink the spacing.
    math::Vector3 forward = point - objects.GetObjectPosition(members.front());
    forward.y = 0.0f;
    // A point right on the first member gives a zero vector, which cannot be normalised.
    if (math::Vector3LengthSquared(forward) > 0.0f)
        forward = math::Vector3Normalize(forward);
    const math::Vector3 side(forward.z, 0.0f, -forward.x);
    const int count = static_cast<int>(members.size());
    if (formationType == tessel::GetLuaInt("CIRCLE_FORMATION")) {
        // The circumference is count * spacing, so four members at spacing 5 get a radius of about
        // 3.18 and an arc of 5 between neighbours.
        const float radius = static_cast<float>(count) * m_spacing / kTwoPi;
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(count);
            out.emplace_back(point.x + radius * std::cos(angle), point.y, point.z + radius * std::sin(angle));
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        bool produced = false;
        const math::Vector3 slot = OrderSlot(formationType, i, point, forward, side, m_spacing, produced);
        // The type is the same for each member, so an unknown one stops at i = 0 with nothing
        // appended.
        if (!produced)
            return;
        out.push_back(slot);
    }
}

void FormationManager::UpdateFormations()
{
    ServerFormationUpdate::Run(*this);
}

FormationManager* GetFormationMgr()
{
    return &tessel::Singleton<FormationManager>::Instance();
}
