#pragma once
// "SV_SEND_SERVER_INFO": string the server connection's name, to the peer that asked.
#include "gravelmarch/Server/ServerMessage.h"

class ServerSvSendServerInfo : public ServerMessage {
public:
    ServerSvSendServerInfo() : ServerMessage("SV_SEND_SERVER_INFO") {}
    bool Send() override;
};
