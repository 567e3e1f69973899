#pragma once
// The lobby's registry of message kinds: the fourteen kinds a server knows before a match.
#include "core/Network/MessageHandler.h"

class LobbyServer;

class ServerLobbyMessageHandler : public tessel::MessageHandler {
public:
    ServerLobbyMessageHandler() = default;
    ~ServerLobbyMessageHandler() override;

    // Initialises the handler, registers the kinds (those that act on the lobby get it) and
    // restarts the handler's clock.
    void Init(LobbyServer* lobby);
};
