#pragma once
// "CL_REGISTER" (string name): a client joins. The packet goes on to "SV_CONNECT", which takes the
// client into the lobby and answers it. A connection registers once: a second registration from
// it is ignored.
#include "gravelmarch/Server/ServerMessage.h"

class ServerClRegister : public ServerMessage {
public:
    ServerClRegister() : ServerMessage("CL_REGISTER") {}
    bool Execute(tessel::Packet& received) override;
};
