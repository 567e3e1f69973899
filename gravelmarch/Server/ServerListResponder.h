#pragma once
// How clients on the local network find the server: a datagram socket on the broadcast port hears
// their "CL_REQUEST_SERVER_LIST", and each request is answered with a "SV_SEND_SERVER_INFO"
// datagram holding the server's name. The answer goes out from the server connection's own
// datagram socket, which shares the port players connect to, so the client learns where to join
// from the answer's source address.
//
//   ServerListResponder responder;
//   responder.Open({platform::net::kAnyIp, tessel::Network::kBroadcastPort});
//   each lobby frame: responder.Poll(server);
//
// Anybody can send a request, and every answer is a little longer than the request, so only a
// well-formed request (the kind's id, nothing in it) is answered, and no more than
// kRequestsPerPoll of them per poll.
#include "platform/net/Address.h"
#include "platform/net/Socket.h"

namespace tessel {
class ServerConnection;
}

class ServerListResponder {
public:
    static constexpr int kRequestsPerPoll = 16;

    ServerListResponder() = default;
    ~ServerListResponder();
    ServerListResponder(const ServerListResponder&) = delete;
    ServerListResponder& operator=(const ServerListResponder&) = delete;

    // Binds the request socket; false (reported on standard error) when that address cannot be had.
    bool Open(const platform::net::Address& local);
    void Close();
    bool IsOpen() const { return m_socket != platform::net::kNoSocket; }
    // Where requests are heard (the chosen port when Open was asked for port 0).
    platform::net::Address GetAddress() const;

    // Answers the requests that are waiting; returns how many were answered.
    int Poll(tessel::ServerConnection& server);

private:
    platform::net::SocketHandle m_socket = platform::net::kNoSocket;
};
