#pragma once
// The client's session for finding servers on the local network and joining one of them. It asks
// with one "CL_REQUEST_SERVER_LIST" datagram to the network's broadcast address; each server that
// hears it answers with a "SV_SEND_SERVER_INFO" datagram from the address it takes players on, and
// the browser lists the answers by name, in the order they came. Joining connects to the chosen
// server's address and registers, as the direct connect does; "SV_CONNECT" then marks it joined.
//
//   ServerBrowser browser;               // null: the network's client connection
//   browser.Init();                      // reads the broadcast address setting, then asks
//   each frame: browser.Poll();
//               if (browser.HasNewServers()) list = browser.GetServerNames();
//               if (browser.IsJoined()) ... the lobby
//   on the player's choice: browser.Join(name);  on refresh: browser.RequestServerList();
//   browser.Stop();
//
// The broadcast address is the Lua setting kBroadcastAddressSetting, a dotted IPv4 address
// (default 255.255.255.255); the port stays the network's broadcast port. Anybody on the network
// can send the client datagrams, so only answers to the request are read from them, and no more
// than kMaxServers answers are kept per request.
#include <cstddef>
#include <string>
#include <vector>

#include "gravelmarch/Protocol/ClientSession.h"
#include "gravelmarch/Protocol/BrowserSink.h"
#include "platform/net/Address.h"

namespace tessel {
class ClientConnection;
}

class ServerBrowser : public ClientSession, public BrowserSink {
public:
    static constexpr const char* kBroadcastAddressSetting = "serverBrowserAddress";
    static constexpr std::size_t kMaxServers = 32;
    // Datagrams read in one poll at most, so a flood cannot hold up the frame.
    static constexpr int kDatagramsPerPoll = 64;

    explicit ServerBrowser(tessel::ClientConnection* connection = nullptr) : ClientSession(connection, "Server list") {}
    ~ServerBrowser() override;

    // Takes the given connection (else the network's), fills the registry, applies the broadcast
    // address setting and asks for servers.
    void Init() override;
    // Reads the stream (once joined) and the answers that came as datagrams; false when the
    // stream of a joined server was lost or there is no handler.
    bool Poll() override;

    // Forgets the servers heard so far and asks again.
    void RequestServerList();
    // Connects to the first listed server of that name and registers; false (with a fault) when
    // no server of that name answered or the connect failed.
    bool Join(const std::string& name);

    void AddServerName(const std::string& name) override;
    // The names in the order the answers came; reading them clears the "new servers" mark.
    std::vector<std::string> GetServerNames();
    bool HasNewServers() const { return m_listChanged; }
    // "SV_CONNECT" arrived: joined when the connection now holds a player number.
    void SetJoined() override;
    bool IsJoined() const { return m_joined; }

    // The broadcast address the setting names (its port unchanged); a setting that is not a
    // dotted address is reported and the default is used.
    static void ApplyBroadcastAddressSetting();

private:
    void ReceiveAnswers();

    std::vector<std::string> m_names;
    platform::net::Address m_joining;
    bool m_listChanged = false;
    bool m_joined = false;
};
