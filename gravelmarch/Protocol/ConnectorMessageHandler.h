#pragma once
// The direct-connect session's registry: "CL_REGISTER" and "SV_CONNECT" (with the connector).
#include "gravelmarch/Protocol/ClientMessageHandler.h"

class ConnectorSink;

class ConnectorMessageHandler : public ClientMessageHandler {
public:
    using ClientMessageHandler::ClientMessageHandler;
    void Init(ConnectorSink* connector);
};
