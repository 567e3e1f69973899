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

// Merges two id-ascending lists into out. An exhausted list is tested as such, never compared
// by a sentinel id, so any id order of the two lists' contents stays well defined.
template <class Record>
void MergeLists(const std::vector<Record>& current, const std::vector<Record>& base, std::vector<Record>& out,
                const MergeFlags& flags)
{
    out.reserve(std::max(current.size(), base.size()));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current.size() || j < base.size()) {
        const bool haveCurrent = i < current.size();
        const bool haveBase = j < base.size();
        if (haveCurrent && haveBase && current[i].GetObjectId() == base[j].GetObjectId()) {
            out.push_back(current[i] - base[j]);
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
    const MergeFlags flags;
    GameStateSnapshot result;
    result.m_sequence = m_sequence;
    MergeLists(m_heroes, base.m_heroes, result.m_heroes, flags);
    MergeLists(m_objects, base.m_objects, result.m_objects, flags);
    out = std::move(result);
}
