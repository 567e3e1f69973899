#pragma once
// What "SV_CONNECT" tells the client's direct-connect session: the server took it in.
class ConnectorSink {
public:
    virtual ~ConnectorSink() = default;
    virtual void SetConnected() = 0;
};
