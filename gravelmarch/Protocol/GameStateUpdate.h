#pragma once
// "GAMESTATE_UPDATE" on the client: the server's snapshots arrive in parts; on the last part the
// records are merged into the client's running copy of every object's state (a full snapshot
// replaces it, a difference adds to it), each merged state is applied to the client's world, and
// the client answers with the sequence it got and where its own hero is.
//
// The stored states are what the server last described, kept apart from the objects, so that a
// difference always adds to the server's numbers, never to what the client did since. A record
// for an id with no stored state (an object created since the snapshot this client last
// acknowledged) is taken as it stands: it is a whole record, not a difference.
//
// Counts and ids come from the network and are checked: no more records are read than the stream
// can hold, reading stops at a broken stream, and a record whose id is below -1 (or at the top of
// the int range, which no id counter reaches) is dropped. A part cut short is still used as far
// as it goes, and the session is told (ReportFault). Without the in-game session the kind does
// nothing and sends nothing.
#include <cstdint>
#include <map>

#include "gravelmarch/Protocol/GameMessage.h"
#include "gravelmarch/Protocol/GameStateSnapshot.h"

struct GameStatePart;

class GameStateUpdate : public GameMessage {
public:
    explicit GameStateUpdate(GameSink* game = nullptr) : GameMessage("GAMESTATE_UPDATE", game) {}

    // Collects one part; on the last it applies the snapshot and replies. False without a session.
    bool Execute(tessel::Packet& received) override;
    // The reply: the last sequence received and the session's hero, if it has one.
    bool Send() override;

    std::int32_t GetLastSequence() const { return m_lastSequence; }
    const GameStateSnapshot& GetCollecting() const { return m_collecting; }
    const std::map<int, HeroState>& GetStoredHeroStates() const { return m_heroes; }
    const std::map<int, ObjectState>& GetStoredObjectStates() const { return m_objects; }

private:
    // False when the part held fewer records than it announced.
    bool Collect(GameStatePart& part);
    void Apply(std::int8_t kind);

    GameStateSnapshot m_collecting;
    std::int32_t m_lastSequence = -1;
    std::map<int, HeroState> m_heroes;
    std::map<int, ObjectState> m_objects;
};
