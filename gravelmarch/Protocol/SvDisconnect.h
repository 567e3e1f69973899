#pragma once
// "SV_DISCONNECT": no payload is read; the connection forgets the server's address. The server
// never sends it.
#include "gravelmarch/Protocol/ClientMessage.h"

class SvDisconnect : public ClientMessage {
public:
    SvDisconnect() : ClientMessage("SV_DISCONNECT") {}
    bool Execute(tessel::Packet& received) override;
};
