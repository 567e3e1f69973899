#pragma once
// "SV_DISCONNECT": known to both sides but sent by no server code; what a client sends of it is
// ignored. Sending it would pass its payload on unchanged to every peer.
#include "gravelmarch/Server/ServerMessage.h"

class ServerSvDisconnect : public ServerMessage {
public:
    ServerSvDisconnect() : ServerMessage("SV_DISCONNECT") {}
    bool Send() override { return BroadcastPacket(); }
};
