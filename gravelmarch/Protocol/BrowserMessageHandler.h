#pragma once
// The server browser's registry: "CL_REGISTER", "CL_REQUEST_SERVER_LIST", and "SV_CONNECT" and
// "SV_SEND_SERVER_INFO" with the browser.
#include "gravelmarch/Protocol/ClientMessageHandler.h"

class BrowserSink;

class BrowserMessageHandler : public ClientMessageHandler {
public:
    using ClientMessageHandler::ClientMessageHandler;
    void Init(BrowserSink* browser);
};
