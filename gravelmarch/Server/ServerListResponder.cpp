/*
 * Answers server-list requests that arrive as single UDP datagrams, so the asking client needs no
 * connection. Open binds the socket, and each Poll reads a limited number of requests from it and
 * replies through the server connection's SendTo, not through this socket.
 */
#include "gravelmarch/Server/ServerListResponder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Network/Packet.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/MessageIds.h"

namespace pn = platform::net;

ServerListResponder::~ServerListResponder()
{
    Close();
}

bool ServerListResponder::Open(const pn::Address& local)
{
    // Opening again first gives up the socket already held, so its handle is not lost.
    Close();
    m_socket = pn::OpenUdpSocket();
    if (m_socket != pn::kNoSocket && pn::BindSocket(m_socket, local))
        return true;
    // The message is printed before Close, since closing the socket may overwrite errno.
    std::fprintf(stderr, "Server list: cannot hear requests on %s: %s; clients must type the address\n",
                 pn::ToString(local).c_str(), std::strerror(errno));
    Close();
    return false;
}

void ServerListResponder::Close()
{
    pn::CloseSocket(m_socket);
    m_socket = pn::kNoSocket;
}

pn::Address ServerListResponder::GetAddress() const
{
    return IsOpen() ? pn::LocalAddress(m_socket) : pn::Address{};
}

int ServerListResponder::Poll(tessel::ServerConnection& server)
{
    const auto request = static_cast<std::uint8_t>(MessageIdOf("CL_REQUEST_SERVER_LIST"));
    int answered = 0;
    // Datagrams that are skipped count towards the limit too, so a flood of them cannot keep the
    // server's loop here.
    for (int i = 0; i < kRequestsPerPoll && IsOpen(); ++i) {
        std::uint8_t block[tessel::Packet::kMaxPayload];
        pn::Address from;
        const pn::IoResult got = pn::ReceiveDatagram(m_socket, block, sizeof block, &from);
        if (got.status == pn::IoStatus::WouldBlock || got.status == pn::IoStatus::Failed)
            break;
        tessel::Packet asked;
        if (got.status != pn::IoStatus::Done || !asked.Parse(block, got.bytes))
            continue;
        if (asked.GetType() != request || asked.GetPayload().GetSize() != 0 || from.port == 0)
            continue;
        tessel::Packet answer;
        answer.SetType(static_cast<std::uint8_t>(MessageIdOf("SV_SEND_SERVER_INFO")));
        answer.WriteString(server.GetName());
        if (server.SendTo(answer, from))
            ++answered;
    }
    return answered;
}
