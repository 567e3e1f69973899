#pragma once
// The world at one moment as the server tells it: a sequence number, the hero records and the
// object records, each list in ascending object id order (the order the builder fills them in,
// which Diff relies on).
//
// Diff turns a snapshot and an older base into the difference snapshot a client holding the base
// needs: a difference record for every id in both, a create record (flag FLAG_CREATE_UNIT, no
// power cells) for every id only this snapshot has, and a destroy record (packed field
// FLAG_DESTROY_UNIT, all else default) where an id of the base has gone. DiffChanges, what the
// builder sends, leaves out the difference records that would change nothing.
#include <cstdint>
#include <vector>

#include "gravelmarch/Protocol/HeroState.h"
#include "gravelmarch/Protocol/ObjectState.h"

namespace tessel {
class BitStream;
}

class GameStateSnapshot {
public:
    GameStateSnapshot() = default;

    // Sequence -1, no records.
    void Clear();
    void SetId(std::int32_t sequence) { m_sequence = sequence; }
    std::int32_t GetId() const { return m_sequence; }
    const std::vector<HeroState>& GetHeroStates() const { return m_heroes; }
    const std::vector<ObjectState>& GetObjectStates() const { return m_objects; }
    void AddHeroState(const HeroState& record) { m_heroes.push_back(record); }
    void AddObjectState(const ObjectState& record) { m_objects.push_back(record); }
    std::size_t GetRecordCount() const { return m_heroes.size() + m_objects.size(); }
    // Room for that many records, so that filling the lists does not reallocate.
    void Reserve(std::size_t heroes, std::size_t objects);

    bool operator==(const GameStateSnapshot& other) const;
    bool operator!=(const GameStateSnapshot& other) const { return !(*this == other); }

    // The whole snapshot: sequence, hero count, heroes, object count, objects. (The parts a
    // message carries are laid out by the builder.)
    void WriteBits(tessel::BitStream& stream) const;
    // out := this snapshot as the difference from base (out may be either of the two).
    void Diff(GameStateSnapshot& out, const GameStateSnapshot& base) const;
    // The difference as it is sent: a record for an id in both only where something changed, and
    // then with this snapshot's absolute fields (owner, type, cells, can-act, a hero's energy)
    // instead of the base's, so a client holding the base ends up with this snapshot whole, and a
    // change of an object standing still is not lost with the record left out.
    void DiffChanges(GameStateSnapshot& out, const GameStateSnapshot& base) const;

private:
    void Merge(GameStateSnapshot& out, const GameStateSnapshot& base, bool changesOnly) const;

    std::int32_t m_sequence = -1;
    std::vector<HeroState> m_heroes;
    std::vector<ObjectState> m_objects;
};
