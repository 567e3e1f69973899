// Finding servers on the local network: the request goes to the address the Lua setting names,
// the lobby's server list answers from the address players connect to, and joining an answer
// leads into the lobby. Only answers are read from datagrams, and only so many are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionsTestKit.h"
#include "core/LuaEnv.h"
#include "core/Network/Network.h"
#include "core/Network/Packet.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/LobbyClient.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/ServerBrowser.h"
#include "platform/net/Socket.h"

namespace {

namespace pn = platform::net;
using sessiontest::SessionsFixture;

// One instance serves the whole process, so an address set by one test would carry over to the
// next unless it is put back.
tessel::Network& TheNetwork()
{
    return tessel::Singleton<tessel::Network>::Instance();
}

// The Lua globals are shared in the same way, which is why tests assign nil to the setting when
// they are done.
tessel::LuaEnv& Lua()
{
    return tessel::Singleton<tessel::LuaEnv>::Instance();
}

// Gives each test a lobby with its server list open and a browser setting that leads to it, then
// restores the process-wide state it changed.
class ServerBrowserTest : public SessionsFixture {
protected:
    void SetUp() override
    {
        SessionsFixture::SetUp();
        // Saved before the first change, so that TearDown can restore exactly what was there.
        m_previous = TheNetwork().GetBroadcastAddress();
        // The lobby hears requests on a port of its own on every local address; the test's
        // requests go there by way of the loopback address the setting names.
        ASSERT_TRUE(lobby_.OpenServerList(pn::Address{pn::kAnyIp, 0}));
        // Port 0 above lets the system pick, so the real port is read back from the open server
        // list. The IP is left as broadcast on purpose: starting a browser has to replace it with
        // the loopback address from the Lua setting.
        TheNetwork().SetBroadcastAddress(pn::Address{pn::kBroadcastIp, lobby_.GetServerList().GetAddress().port});
        Lua().SetGlobal(ServerBrowser::kBroadcastAddressSetting, "127.0.0.1");
    }
    void TearDown() override
    {
        Lua().DoString(std::string(ServerBrowser::kBroadcastAddressSetting) + " = nil");
        TheNetwork().SetBroadcastAddress(m_previous);
        SessionsFixture::TearDown();
    }

    // A datagram as a server (or anybody) would send it to the browser's connection.
    void SendDatagram(const tessel::ClientConnection& to, const std::string& kindGlobal, const std::string& text)
    {
        tessel::Packet packet;
        packet.SetType(static_cast<std::uint8_t>(MessageIdOf(kindGlobal)));
        packet.WriteString(text);
        const std::uint8_t* image = packet.Serialize();
        pn::SocketHandle sender = pn::OpenUdpSocket();
        // Only the port is taken from the connection's local address; the IP is overwritten with
        // loopback so that the datagram stays on this machine.
        pn::Address where = pn::LocalAddress(to.GetUdpSocket());
        where.ip = pn::kLoopbackIp;
        EXPECT_EQ(pn::SendDatagram(sender, image, packet.GetWireLength(), where).status, pn::IoStatus::Done);
        pn::CloseSocket(sender);
    }

private:
    pn::Address m_previous;
};

TEST_F(ServerBrowserTest, FindsTheServerOnTheLoopbackAddressTheSettingNames)
{
    tessel::ClientConnection& connection = NewConnection();
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    // The setting has been applied by the time Start returns, before anything is pumped.
    EXPECT_EQ(TheNetwork().GetBroadcastAddress().ip, pn::kLoopbackIp);
    ASSERT_TRUE(Pump([&] { return browser.HasNewServers() && connection.GetServerCount() == 1; }));
    EXPECT_EQ(browser.GetServerNames(), (std::vector<std::string>{"Gravelmarch Server"}));
    // Reading the names on the line above cleared the mark.
    EXPECT_FALSE(browser.HasNewServers());
    // The answer came from where the server takes players.
    EXPECT_EQ(connection.GetServer(0).address, LobbyAddress());
}

TEST_F(ServerBrowserTest, JoiningAnAnswerConnectsToItAndLeadsIntoTheLobby)
{
    tessel::ClientConnection& connection = NewConnection();
    // NewConnection filled in the lobby's address; blanking it means the address checked after
    // joining can only have come from the answer.
    connection.SetAddress(pn::Address{});  // nothing typed: the answer says where
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    ASSERT_TRUE(Pump([&] { return connection.GetServerCount() == 1; }));
    EXPECT_TRUE(browser.Join("Gravelmarch Server"));
    // True from Join means only that the attempt is under way; joined is reported once Pump has
    // brought in the server's reply.
    EXPECT_FALSE(browser.IsJoined());
    ASSERT_TRUE(Pump([&] { return browser.IsJoined(); })) << browser.GetFault();
    EXPECT_EQ(connection.GetClientId(), 0);
    EXPECT_EQ(connection.GetAddress(), LobbyAddress());
    // The browser is ended before the lobby session starts on the same connection, the order
    // JoinedConnection keeps with its connector.
    End(browser);

    LobbyClient& lobby = InLobby(connection);
    EXPECT_EQ(lobby.GetPlayers()[0].clientId, 0);
}

TEST_F(ServerBrowserTest, JoiningANameNobodyAnsweredWithIsRefused)
{
    tessel::ClientConnection& connection = NewConnection();
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    // Nothing has been pumped yet, so the list is still empty and the refusal is made without
    // opening a TCP connection.
    EXPECT_FALSE(browser.Join("Elsewhere"));
    EXPECT_EQ(browser.GetFault(), "No server named \"Elsewhere\" answered.");
    EXPECT_FALSE(connection.GetTcpSocket().IsConnected());
}

TEST_F(ServerBrowserTest, AnswersAddNamesInOrderAndMarkTheListAsNewUntilItIsRead)
{
    tessel::ClientConnection& connection = NewConnection();
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    ASSERT_TRUE(Pump([&] { return connection.GetServerCount() == 1; }));
    // Read only to clear the mark, so the next wait can end only on the answer sent below.
    browser.GetServerNames();
    SendDatagram(connection, "SV_SEND_SERVER_INFO", "Second");
    ASSERT_TRUE(Pump([&] { return browser.HasNewServers(); }));
    EXPECT_EQ(browser.GetServerNames(), (std::vector<std::string>{"Gravelmarch Server", "Second"}));
    SendDatagram(connection, "SV_SEND_SERVER_INFO", "Third");
    ASSERT_TRUE(Pump([&] { return browser.HasNewServers(); }));
    EXPECT_EQ(browser.GetServerNames().back(), "Third");

    // Asking again starts a new list.
    browser.RequestServerList();
    // Emptying the list counts as news too, so whoever watches the mark knows to drop the old
    // names.
    EXPECT_TRUE(browser.HasNewServers());
    EXPECT_TRUE(browser.GetServerNames().empty());
    // The count had reached three; one means the earlier answers are gone and the server has
    // answered the new request.
    ASSERT_TRUE(Pump([&] { return connection.GetServerCount() == 1; }));
    EXPECT_EQ(browser.GetServerNames(), (std::vector<std::string>{"Gravelmarch Server"}));
}

TEST_F(ServerBrowserTest, ADatagramThatIsNoAnswerIsNotActedOn)
{
    tessel::ClientConnection& connection = NewConnection();
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    ASSERT_TRUE(Pump([&] { return connection.GetServerCount() == 1; }));
    SendDatagram(connection, "SV_CONNECT", "");
    // A genuine answer sent second acts as a marker: a count of 2, the server's and this one,
    // shows the browser went on reading after the SV_CONNECT.
    SendDatagram(connection, "SV_SEND_SERVER_INFO", "After");
    ASSERT_TRUE(Pump([&] { return connection.GetServerCount() == 2; }));
    EXPECT_FALSE(browser.IsJoined());
    // An id of -1 shows that the connect message gave this connection no slot, though its type is
    // one the client knows.
    EXPECT_EQ(connection.GetClientId(), -1);
}

TEST_F(ServerBrowserTest, NoMoreAnswersAreKeptThanTheListHolds)
{
    tessel::ClientConnection& connection = NewConnection();
    ServerBrowser& browser = Start<ServerBrowser>(&connection);
    // Ten more than fit, besides the real server's own answer. Which of them get in is left open,
    // so only the counts are checked.
    for (std::size_t i = 0; i < ServerBrowser::kMaxServers + 10; ++i)
        SendDatagram(connection, "SV_SEND_SERVER_INFO", "Flood " + std::to_string(i));
    // Waiting for the count to reach the limit would stop before the surplus was read; settling
    // gives it the chance to overflow.
    Settle();
    EXPECT_EQ(connection.GetServerCount(), ServerBrowser::kMaxServers);
    EXPECT_EQ(browser.GetServerNames().size(), ServerBrowser::kMaxServers);
}

// One row of the table: what Lua assigns, the IP the network must end up with, and what is written
// to stderr.
struct SettingCase {
    const char* name;
    const char* lua;  // the setting's assignment ("" leaves it unset)
    std::uint32_t ip;
    // A part of the expected message; "" demands that stderr stays entirely empty.
    const char* reported;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const SettingCase& c, std::ostream* out)
{
    *out << c.name;
}

class BroadcastSetting : public ServerBrowserTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(BroadcastSetting, NamesTheRequestsAddressAndKeepsThePort)
{
    // SetUp has set the loopback address, so it is cleared first; otherwise the "Unset" row would
    // find a value.
    Lua().DoString(std::string(ServerBrowser::kBroadcastAddressSetting) + " = nil");
    if (*GetParam().lua != '\0') {
        ASSERT_EQ(Lua().DoString(GetParam().lua), 0);
    }
    // Starts from an IP that no row expects, so each row must really change it, "Unset" included,
    // while port 4321 has to survive.
    TheNetwork().SetBroadcastAddress(pn::Address{pn::kLoopbackIp, 4321});
    ::testing::internal::CaptureStderr();
    ServerBrowser::ApplyBroadcastAddressSetting();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(TheNetwork().GetBroadcastAddress(), (pn::Address{GetParam().ip, 4321}));
    if (*GetParam().reported == '\0')
        EXPECT_EQ(errors, "");
    else
        EXPECT_NE(errors.find(GetParam().reported), std::string::npos) << errors;
}

// Unset, malformed and non-string values all end at the broadcast address, but only the malformed
// string is reported; the table is passed over in silence.
INSTANTIATE_TEST_SUITE_P(
    Settings, BroadcastSetting,
    ::testing::Values(SettingCase{"Unset", "", pn::kBroadcastIp, ""},
                      SettingCase{"TheDefault", "serverBrowserAddress = \"255.255.255.255\"", pn::kBroadcastIp, ""},
                      SettingCase{"LoopbackBroadcast", "serverBrowserAddress = \"127.255.255.255\"", 0x7FFFFFFF, ""},
                      SettingCase{"ASubnet", "serverBrowserAddress = \"127.1.7.255\"", 0x7F0107FF, ""},
                      SettingCase{"NotAnAddress", "serverBrowserAddress = \"lan\"", pn::kBroadcastIp,
                                  "serverBrowserAddress = \"lan\" is not a dotted IPv4 address"},
                      SettingCase{"NotAString", "serverBrowserAddress = {}", pn::kBroadcastIp, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerBrowserContent, TheShippedSettingIsTheWholeSegment)
{
    lobbytest::LoadContentIds();
    ASSERT_EQ(Lua().DoFile(std::string(GM_SOURCE_DIR) + "/content/Bin/Client/Scripts/ServerBrowser.lua"), 0);
    EXPECT_EQ(Lua().GetGlobalString(ServerBrowser::kBroadcastAddressSetting), "255.255.255.255");
    // This test has no fixture, so it clears the global itself to keep the shipped value from
    // later tests.
    Lua().DoString(std::string(ServerBrowser::kBroadcastAddressSetting) + " = nil");
}

}  // namespace
