#pragma once
// The server's half of the snapshot exchange: it photographs the authoritative world, keeps the
// last 20 snapshots (one ring and one sequence counter for every client), and answers each
// acknowledgement with the next snapshot cut into message parts.
//
//   SnapshotBuilder builder;
//   parts = builder.BuildAndSplit(-1, players);      // the match's first: every record created
//   parts = builder.BuildAndSplit(ack, players);     // a client acknowledged snapshot `ack`
//
// An acknowledged snapshot still in the ring gets the difference from it (only the records that
// change something, see GameStateSnapshot::DiffChanges); one the ring does not
// hold (too old, not built yet, or any before the first) gets a full snapshot whose records say
// so (FLAG_CHECK_UNIT). Every 10 seconds of its timer the builder sends full snapshots for as
// many answers as players are connected, so a client that went wrong is put right. That cycle
// starts afresh whenever the number of players changes.
//
// Parts hold 20 object records each, the first part every hero as well; a part whose records
// would not fit one message is cut further rather than sent short, and an empty world still goes
// out as one part, so the exchange never stalls.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/Network/PacketBuffer.h"
#include "core/Timer.h"
#include "gravelmarch/Protocol/GameStateSnapshot.h"

class SnapshotBuilder {
public:
    static constexpr std::size_t kRingSize = 20;
    static constexpr std::size_t kRecordsPerPart = 20;
    static constexpr double kForcedFullSeconds = 10.0;
    static constexpr std::size_t kMaxParts = 255;
    // A part's payload is its 11 bytes of framing and the stream's image.
    static constexpr std::uint32_t kMaxStreamBytes = tessel::PacketBuffer::kCapacity - 11;

    SnapshotBuilder() = default;

    // Restarts the forced-full timer.
    void RestartTimer() { m_timer.Reset(); }
    // The next forced-full cycle waits a whole 10 seconds and then covers every player again.
    void RestartForcedFullCycle();
    // Builds the next snapshot for an acknowledgement (-1: the first of a match) with that many
    // players connected, keeps it in the ring and returns the payloads of its parts in order
    // (none only when the snapshot cannot be cut into at most 255 parts).
    std::vector<tessel::PacketBuffer> BuildAndSplit(std::int32_t acknowledged, int connectedPlayers);

    // The world as a snapshot of the current sequence whose every record carries the flag: the
    // heroes of the hero list and every other object in ascending id order.
    GameStateSnapshot Capture(int recordFlag) const;
    // Drops the oldest snapshot when the ring is full, then keeps a copy.
    void PushSnapshot(const GameStateSnapshot& snapshot);
    // The part payloads of a snapshot of that kind (FLAG_OVERWRITE_UPDATE or FLAG_DELTA_UPDATE).
    static std::vector<tessel::PacketBuffer> BuildPackets(const GameStateSnapshot& snapshot, std::int8_t kind);

    // True when the ring holds the snapshot of that sequence.
    bool Holds(std::int32_t sequence) const;
    std::int32_t GetSequence() const { return m_sequence; }
    const std::deque<GameStateSnapshot>& GetRing() const { return m_ring; }
    int GetForcedFullCount() const { return m_forcedFull; }

private:
    struct Choice {
        std::int8_t kind;
        int recordFlag;
        const GameStateSnapshot* base;  // null for a full snapshot
    };
    Choice Choose(std::int32_t acknowledged) const;
    // Turns a difference into a full snapshot when the 10 seconds are up.
    void ApplyForcedFull(Choice& choice, int connectedPlayers);

    std::int32_t m_sequence = -1;
    std::deque<GameStateSnapshot> m_ring;
    tessel::Timer m_timer;
    int m_forcedFull = 0;
};
