#pragma once
// An order the server sends on to both clients under its "SV_" name. The client acts on it and
// (for most of these kinds) sends the kind back empty; the server ignores these echoes.
#include <string>
#include <utility>

#include "gravelmarch/Protocol/ClientMessage.h"

class EchoedOrder : public ClientMessage {
public:
    explicit EchoedOrder(std::string idGlobal) : ClientMessage(std::move(idGlobal)) {}
    // The echo: the kind's packet with an empty payload and the header of its last send.
    bool Send() override { return SendEmpty(); }
};
