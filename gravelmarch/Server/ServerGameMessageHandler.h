#pragma once
// The match's registry of message kinds: the orders and casts clients send, their "SV_" twins, the
// start handshake, the snapshots, the end of the match, and the shared kinds for leaving and
// chat. Initialised, it is also where the world sends its own messages (the notices of a fallen
// main base), until it is shut down.
#include <memory>

#include "core/Network/MessageHandler.h"

class GameServer;
class MessageHandlerSink;

class ServerGameMessageHandler : public tessel::MessageHandler {
public:
    ServerGameMessageHandler();
    ~ServerGameMessageHandler() override;

    // Initialises the handler, registers the kinds (the handshake's get the game server), becomes
    // the world's message handler and restarts the handler's clock.
    void Init(GameServer* game);
    // The world stops sending through this handler; then the kinds are deleted.
    void Shutdown() override;

private:
    std::unique_ptr<MessageHandlerSink> m_worldSink;
};
