#pragma once
// "CL_REQUEST_SERVER_LIST": empty, sent as one datagram to the network's broadcast address, where
// servers on the local network may hear it.
#include "gravelmarch/Protocol/ClientMessage.h"

class ClRequestServerList : public ClientMessage {
public:
    ClRequestServerList() : ClientMessage("CL_REQUEST_SERVER_LIST") {}
    bool Send() override;
};
