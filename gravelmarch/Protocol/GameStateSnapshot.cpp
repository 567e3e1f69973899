#include "gravelmarch/Protocol/GameStateSnapshot.h"

#include <algorithm>

#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"

namespace {

const tessel::LuaKey kFlagCreateUnit("FLAG_CREATE_UNIT");
const tessel::LuaKey kFlagDestroyUnit("FLAG_DESTROY_UNIT");

// The flags a merge writes, read once per Diff.
struct MergeFlags {
    int create = tessel::GetLuaInt(kFlagCreateUnit);
    std::uint32_t destroyPacked = static_cast<std::uint32_t>(tessel::GetLuaInt(kFlagDestroyUnit));
};

// The absolute fields a client keeps from a record: owner, type and cells (the packed field but
// its flag byte, which only says how the snapshot was made), can-act, and a hero's energy.
bool SameAbsolutes(const ObjectState& a, const ObjectState& b)
{
    return a.GetCanAct() == b.GetCanAct() && (a.GetPacked() >> 8) == (b.GetPacked() >> 8);
}

bool SameAbsolutes(const HeroState& a, const HeroState& b)
{
    return SameAbsolutes(static_cast<const ObjectState&>(a), b) && a.GetEnergy() == b.GetEnergy();
}

void TakeAbsolutes(ObjectState& difference, const ObjectState& current)
{
    difference.SetPacked(current.GetPacked());
    difference.SetCanAct(current.GetCanAct());
}

void TakeAbsolutes(HeroState& difference, const HeroState& current)
{
    TakeAbsolutes(static_cast<ObjectState&>(difference), current);
    difference.SetEnergy(current.GetEnergy());
}

// Merges two id-ascending lists into out. An exhausted list is tested as such, never compared
// by a sentinel id, so any id order of the two lists' contents stays well defined. With
// changesOnly, an id in both gives a record only where it changes something (see DiffChanges).
template <class Record>
void MergeLists(const std::vector<Record>& current, const std::vector<Record>& base, std::vector<Record>& out,
                const MergeFlags& flags, bool changesOnly)
{
    out.reserve(std::max(current.size(), base.size()));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current.size() || j < base.size()) {
        const bool haveCurrent = i < current.size();
        const bool haveBase = j < base.size();
        if (haveCurrent && haveBase && current[i].GetObjectId() == base[j].GetObjectId()) {
            Record difference = current[i] - base[j];
            if (!changesOnly) {
                out.push_back(difference);
            } else if (!difference.ChangesNothing() || !SameAbsolutes(current[i], base[j])) {
                TakeAbsolutes(difference, current[i]);
                out.push_back(difference);
            }
            ++i;
            ++j;
        } else if (haveCurrent && (!haveBase || current[i].GetObjectId() < base[j].GetObjectId())) {
            Record created = current[i];
            created.SetPacked(ObjectState::Pack(flags.create, created.GetObjectType(), created.GetPlayerId(), 0));
            out.push_back(created);
            ++i;
        } else {
            Record destroyed;
            destroyed.SetObjectId(base[j].GetObjectId());
            destroyed.SetPacked(flags.destroyPacked);
            out.push_back(destroyed);
            ++j;
        }
    }
}

template <class Record>
void WriteList(const std::vector<Record>& records, tessel::BitStream& stream)
{
    stream.WriteInt(static_cast<std::int32_t>(records.size()));
    for (const Record& record : records)
        record.WriteBits(stream);
}

}  // namespace

void GameStateSnapshot::Clear()
{
    m_sequence = -1;
    m_heroes.clear();
    m_objects.clear();
}

void GameStateSnapshot::Reserve(std::size_t heroes, std::size_t objects)
{
    m_heroes.reserve(heroes);
    m_objects.reserve(objects);
}

bool GameStateSnapshot::operator==(const GameStateSnapshot& other) const
{
    // Hero records compare as object records: their hero fields take no part.
    return m_sequence == other.m_sequence && m_heroes == other.m_heroes && m_objects == other.m_objects;
}

void GameStateSnapshot::WriteBits(tessel::BitStream& stream) const
{
    stream.WriteInt(m_sequence);
    WriteList(m_heroes, stream);
    WriteList(m_objects, stream);
}

void GameStateSnapshot::Diff(GameStateSnapshot& out, const GameStateSnapshot& base) const
{
    Merge(out, base, false);
}

void GameStateSnapshot::DiffChanges(GameStateSnapshot& out, const GameStateSnapshot& base) const
{
    Merge(out, base, true);
}

void GameStateSnapshot::Merge(GameStateSnapshot& out, const GameStateSnapshot& base, bool changesOnly) const
{
    const MergeFlags flags;
    GameStateSnapshot result;
    result.m_sequence = m_sequence;
    MergeLists(m_heroes, base.m_heroes, result.m_heroes, flags, changesOnly);
    MergeLists(m_objects, base.m_objects, result.m_objects, flags, changesOnly);
    out = std::move(result);
}
