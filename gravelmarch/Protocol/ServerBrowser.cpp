/*
 * Keeps a list of servers that answered a broadcast and joins one picked by name. Answers arrive
 * as datagrams, are dispatched through the handler and come back as names; their addresses stay in
 * the connection. Join looks the name up there, and the later connect message ends in SetJoined.
 * Init must run first, since without a handler requests and joins do nothing.
 */
#include "gravelmarch/Protocol/ServerBrowser.h"

#include <cstdio>

#include "core/LuaEnv.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/BrowserMessageHandler.h"
#include "gravelmarch/Protocol/MessageIds.h"

namespace pn = platform::net;

ServerBrowser::~ServerBrowser() = default;

void ServerBrowser::Init()
{
    // The registry comes first because RequestServerList returns at once without a handler, and
    // the address must be set before the request goes out.
    StartRegistry<BrowserMessageHandler>(this);
    ApplyBroadcastAddressSetting();
    RequestServerList();
}

void ServerBrowser::ApplyBroadcastAddressSetting()
{
    const std::string text = tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalString(kBroadcastAddressSetting);
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    // Starting from the current address keeps its port; only the IP is replaced.
    pn::Address address = network.GetBroadcastAddress();
    address.ip = text.empty() ? pn::kBroadcastIp : pn::ParseDottedIp(text);
    // Unusable text also yields the broadcast IP, so the text itself is compared to tell a bad
    // setting from a deliberate 255.255.255.255.
    if (address.ip == pn::kBroadcastIp && !text.empty() && text != "255.255.255.255")
        std::fprintf(stderr, "Server list: %s = \"%s\" is not a dotted IPv4 address; 255.255.255.255 is used\n",
                     kBroadcastAddressSetting, text.c_str());
    network.SetBroadcastAddress(address);
}

bool ServerBrowser::Poll()
{
    const bool alive = NetSession::Poll();
    if (alive)
        ReceiveAnswers();
    return alive;
}

void ServerBrowser::ReceiveAnswers()
{
    tessel::ClientConnection* connection = GetClientConnection();
    if (connection == nullptr || GetHandler() == nullptr)
        return;
    const auto answer = static_cast<std::uint8_t>(MessageIdOf("SV_SEND_SERVER_INFO"));
    for (int i = 0; i < kDatagramsPerPoll; ++i) {
        tessel::Packet datagram = connection->ReceiveFrom();
        if (!datagram.IsParsed())
            return;
        // Everything else a datagram might claim to be (a "SV_CONNECT", say) is the stream's to say.
        if (datagram.GetType() == answer && connection->GetServerCount() < kMaxServers)
            GetHandler()->Dispatch(datagram);
    }
}

void ServerBrowser::RequestServerList()
{
    if (GetHandler() == nullptr)
        return;
    m_names.clear();
    // Marked as changed although empty, so a display that polls HasNewServers clears its old
    // entries.
    m_listChanged = true;
    if (GetClientConnection() != nullptr)
        GetClientConnection()->ClearServers();
    GetHandler()->SendMessage(MessageIdOf("CL_REQUEST_SERVER_LIST"));
}

bool ServerBrowser::Join(const std::string& name)
{
    tessel::ClientConnection* connection = GetClientConnection();
    if (connection == nullptr || GetHandler() == nullptr)
        return false;
    m_joined = false;
    ClearFault();
    for (const tessel::ServerInfo& server : connection->GetServers()) {
        if (server.name != name)
            continue;
        m_joining = server.address;
        // Drops any earlier number, so SetJoined cannot accept a stale one if the server assigns
        // none.
        connection->SetClientId(-1);
        connection->SetAddress(server.address);
        GetHandler()->SendMessage(MessageIdOf("CL_REGISTER"));
        // True means only that the stream is up; IsJoined turns true later, in SetJoined.
        if (connection->GetTcpSocket().IsConnected())
            return true;
        Fail("The server \"" + name + "\" at " + pn::ToString(server.address) + " did not answer.");
        // Only the first server of that name is tried, even when another shares it.
        return false;
    }
    Fail("No server named \"" + name + "\" answered.");
    return false;
}

void ServerBrowser::AddServerName(const std::string& name)
{
    m_names.push_back(name);
    m_listChanged = true;
}

std::vector<std::string> ServerBrowser::GetServerNames()
{
    m_listChanged = false;
    return m_names;
}

void ServerBrowser::SetJoined()
{
    tessel::ClientConnection* connection = GetClientConnection();
    if (connection == nullptr)
        return;
    // "SV_CONNECT" takes the last datagram's sender as the server's address; that may be another
    // server that answered the request, not the one joined.
    connection->SetAddress(m_joining);
    m_joined = AcceptPlayerNumber();
}
