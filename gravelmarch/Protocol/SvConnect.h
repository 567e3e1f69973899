#pragma once
// "SV_CONNECT": byte client id (read signed). The server took this client in: a client id of 0 or
// more becomes the connection's, and the session that asked (the direct connector, else the
// server browser) learns it is connected.
#include "gravelmarch/Protocol/BrowserSink.h"
#include "gravelmarch/Protocol/ClientMessage.h"
#include "gravelmarch/Protocol/ConnectorSink.h"

class SvConnect : public ClientMessage {
public:
    explicit SvConnect(ConnectorSink* connector = nullptr, BrowserSink* browser = nullptr)
        : ClientMessage("SV_CONNECT"), m_connector(connector), m_browser(browser)
    {
    }
    bool Execute(tessel::Packet& received) override;

private:
    ConnectorSink* m_connector;
    BrowserSink* m_browser;
};
