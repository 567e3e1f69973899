#pragma once
// The client's session for joining a server by the address the player typed: it connects the
// client connection to that address, registers, and counts as connected once the server has
// taken the player in ("SV_CONNECT" with a player number of 0 or 1).
//
//   connection->SetServerAddress(typed);   // the direct-connect screen
//   DirectConnector connector;             // null: the network's client connection
//   connector.Init();
//   connector.SendRegister();               // waits at most Connection::kConnectTimeoutMs
//   each frame: connector.Poll(); if (connector.IsConnected()) ... the lobby
//               else if (!connector.GetFault().empty()) ... show it; the player may try again
//   connector.Stop();
//
// Every attempt starts clean: a fresh socket and no client id from an earlier server. A server
// that closes the stream before taking the player in (a full server closes it at once) leaves a
// fault that says so, and a fresh socket for the next attempt.
#include "gravelmarch/Protocol/ClientSession.h"
#include "gravelmarch/Protocol/ConnectorSink.h"

namespace tessel {
class ClientConnection;
}

class DirectConnector : public ClientSession, public ConnectorSink {
public:
    explicit DirectConnector(tessel::ClientConnection* connection = nullptr) : ClientSession(connection, "Connect") {}
    ~DirectConnector() override;

    // Takes the given connection (else the network's) and fills the registry.
    void Init() override;
    // Receives what the server sent; false when the stream was lost (see above) or there is no
    // handler.
    bool Poll() override;

    // Connects to the connection's server address and sends "CL_REGISTER"; a connect that fails
    // leaves a fault naming the address.
    void SendRegister();
    // "SV_CONNECT" arrived: connected when the connection now holds a player number.
    void SetConnected() override;
    bool IsConnected() const { return m_connected; }

private:
    bool m_connected = false;
};
