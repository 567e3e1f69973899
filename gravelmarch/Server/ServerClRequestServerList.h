#pragma once
// "CL_REQUEST_SERVER_LIST" (empty): answered with the server's name to the asking peer. It reaches
// the server only over a peer's stream.
#include "gravelmarch/Server/ServerMessage.h"

class ServerClRequestServerList : public ServerMessage {
public:
    ServerClRequestServerList() : ServerMessage("CL_REQUEST_SERVER_LIST") {}
    bool Execute(tessel::Packet&) override { return SendKind("SV_SEND_SERVER_INFO"); }
};
