#pragma once
// An order the client's world sends to the server: the world prepares the payload (the events
// code writes each order's fields) and the kind sends it as prepared. Nothing happens when the
// server sends one back.
#include <string>
#include <utility>

#include "gravelmarch/Protocol/ClientMessage.h"

class PreparedOrder : public ClientMessage {
public:
    explicit PreparedOrder(std::string idGlobal) : ClientMessage(std::move(idGlobal)) {}
    bool Send() override { return SendPrepared(); }
};
