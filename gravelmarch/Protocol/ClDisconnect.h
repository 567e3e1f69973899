#pragma once
// "CL_DISCONNECT": byte client id. After sending it the client closes its stream (what is queued
// goes out first) and holds a fresh unconnected socket for the next connect.
#include "gravelmarch/Protocol/ClientMessage.h"

class ClDisconnect : public ClientMessage {
public:
    ClDisconnect() : ClientMessage("CL_DISCONNECT") {}
    bool Send() override;
};
