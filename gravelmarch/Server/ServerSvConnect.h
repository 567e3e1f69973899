#pragma once
// "SV_CONNECT": the answer to a registration. It takes the name from the registration it was
// handed, puts the sender into the lobby (client id i into slot i), marks its connection as
// registered and sends it its peer index as one byte. What a client sends of this kind is ignored.
#include "gravelmarch/Server/ServerLobbyMessage.h"

class ServerSvConnect : public ServerLobbyMessage {
public:
    explicit ServerSvConnect(LobbyServer* lobby) : ServerLobbyMessage("SV_CONNECT", lobby) {}
    bool Send() override;
};
