#pragma once
// What the server browser's kinds tell the client's browser session: a server answered the
// request for servers, or the server it joined took it in.
#include <string>

class BrowserSink {
public:
    virtual ~BrowserSink() = default;
    virtual void AddServerName(const std::string& name) = 0;
    virtual void SetJoined() = 0;
};
