#pragma once
// "GAMESTATE_UPDATE" on the server, in the match's registry: it sends every player the match's
// first snapshot when the game server sends the kind once the start handshake is done, and it
// answers each player's acknowledgement with that player's next snapshot (the snapshot builder
// chooses full or difference and cuts the parts).
//
// An acknowledgement also reports the sender's hero (position, facing, animation), which the
// server takes, as clients steer their own heroes; a report about any other object, or with a
// number no honest client sends (not finite, a facing of no length, an animation index that is
// none of the four nor "none"), is not applied, and the acknowledgement still gets its snapshot.
// An acknowledgement of -1 is no acknowledgement and gets nothing.
//
// The game server calls OnPlayerCountChanged when a player is lost, so the forced full snapshots
// cover the players who are still there.
#include <vector>

#include "core/Network/PacketBuffer.h"
#include "gravelmarch/Server/ServerMessage.h"
#include "gravelmarch/Server/SnapshotBuilder.h"

struct GameStateReport;

class ServerGameStateUpdate : public ServerMessage {
public:
    ServerGameStateUpdate();

    // Reads the id and restarts the builder's forced-full timer.
    void Init(tessel::MessageHandler* owner) override;
    // The first call sends the full snapshot to every connected player and answers true; every
    // later call sends nothing and answers false.
    bool Send() override;
    // A player's acknowledgement and hero report; false for the acknowledgement -1.
    bool Execute(tessel::Packet& received) override;
    void OnPlayerCountChanged() { m_builder.RestartForcedFullCycle(); }

    bool IsFirstSent() const { return m_firstSent; }
    const SnapshotBuilder& GetBuilder() const { return m_builder; }

private:
    // The sender's report about its own hero, when every number in it is one a client can mean.
    void ApplyHeroReport(const GameStateReport& report);
    int ConnectedPlayers();
    // Each part in turn becomes the payload and goes to every peer or to the sender.
    void SendParts(const std::vector<tessel::PacketBuffer>& parts, bool toEveryone);

    SnapshotBuilder m_builder;
    bool m_firstSent = false;
};
