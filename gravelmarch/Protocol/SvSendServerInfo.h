#pragma once
// "SV_SEND_SERVER_INFO": string server name. The connection keeps the server with the address it
// answered from, and the browser session lists the name.
#include "gravelmarch/Protocol/BrowserSink.h"
#include "gravelmarch/Protocol/ClientMessage.h"

class SvSendServerInfo : public ClientMessage {
public:
    explicit SvSendServerInfo(BrowserSink* browser = nullptr) : ClientMessage("SV_SEND_SERVER_INFO"), m_browser(browser)
    {
    }
    bool Execute(tessel::Packet& received) override;

private:
    BrowserSink* m_browser;
};
