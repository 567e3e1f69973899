/*
 * Runs a real game server and its clients in one thread over loopback: frames go out through each
 * client's socket, the server reads them when it is polled, and what comes back is collected per
 * client. SetUp opens the listening connection, Join fills the peer slots, and Pump and Settle
 * take turns polling both sides. Nothing moves between those polls, so a test must call one of
 * them after sending. TearDown takes it all apart in the opposite direction, down to the shared
 * network object's server connection.
 */
#include "MatchKit.h"

#include <chrono>
#include <thread>

#include "core/LuaLookup.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "tests/support/ReceiveAndDispatch.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WireFrame.h"

namespace matchtest {

namespace pn = platform::net;

namespace {

tessel::Network& TheNetwork()
{
    return tessel::Singleton<tessel::Network>::Instance();
}

}  // namespace

Bytes IntBytes(std::int32_t value)
{
    // The cast keeps the bits, so -1 goes out as four bytes of 0xFF.
    return testsupport::Fields([&](tessel::PacketBuffer& p) { p.WriteInt(static_cast<std::uint32_t>(value)); });
}

Bytes FloatBytes(float value)
{
    return testsupport::Fields([&](tessel::PacketBuffer& p) { p.WriteFloat(value); });
}

Bytes ByteOf(std::uint8_t value)
{
    return Bytes{value};
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

RawClient::RawClient()
{
    // A constructor can't use the ASSERT macros, since they return from the function, so a failure
    // here is only recorded.
    EXPECT_TRUE(connection.Create("Default Name"));
    handler.Init();
}

RawClient::~RawClient()
{
    handler.Shutdown();
}

void RawClient::SendFrame(const std::string& kindGlobal, const Bytes& payload)
{
    SendRaw(testsupport::Frame(kindGlobal, payload));
}

void RawClient::SendRaw(const Bytes& bytes)
{
    connection.SendRaw(connection.GetTcpSocket(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

bool RawClient::Poll()
{
    // A lost stream stays lost: it is not read again, while the messages that arrived before
    // remain in the list.
    if (!alive)
        return false;
    alive = testsupport::ReceiveAndDispatch(connection, handler, arrived);
    return alive;
}

std::vector<tessel::Packet> RawClient::Of(const std::string& kindGlobal) const
{
    const auto type = static_cast<std::uint8_t>(MessageIdOf(kindGlobal));
    std::vector<tessel::Packet> found;
    for (const tessel::Packet& packet : arrived) {
        if (packet.GetType() == type)
            found.push_back(packet);
    }
    return found;
}

Bytes RawClient::PayloadOf(const tessel::Packet& packet)
{
    const tessel::PacketBuffer& payload = packet.Payload();
    return Bytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

void MatchFixture::SetUp()
{
    WorldFixture::SetUp();
    tessel::Network& network = TheNetwork();
    // The network is a singleton that outlives a test, so it may be initialised already. The
    // server connection is made anew for each test.
    if (!network.IsInitialised())
        network.Init();
    network.CreateServerConnection();
    ASSERT_TRUE(Server().Create("Gravelmarch Server", pn::Address{pn::kLoopbackIp, 0})) << Server().GetCreateError();
    // Port 0 let the system choose, so the real port can be read only once the listening socket
    // exists.
    port_ = Server().GetListenAddress().port;
    game_.SetScene(&GetScene());
    game_.SetLevelFile("AshenCrossing.lua");
    game_.SetPlayers({{0, 0}, {1, 1}});
}

void MatchFixture::TearDown()
{
    // The game stops while its connections still exist; the clients go next, then the server
    // connection, and the world last.
    game_.Stop();
    clients_.clear();
    TheNetwork().DestroyServerConnection();
    WorldFixture::TearDown();
}

RawClient& MatchFixture::Join()
{
    clients_.push_back(std::make_unique<RawClient>());
    RawClient& client = *clients_.back();
    client.connection.SetAddress(pn::Address{pn::kLoopbackIp, port_});
    EXPECT_TRUE(client.connection.Connect());
    const int before = Server().GetConnectedCount();
    // The connection counts as taken in either when this call accepts it or when the connected
    // count has risen.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Server().AcceptPending() || Server().GetConnectedCount() > before; }));
    // The id is the newest slot's index, 0 for the first client and 1 for the second. That holds
    // only while nobody has left before the join.
    client.connection.SetClientId(static_cast<std::int8_t>(Server().GetConnectedCount() - 1));
    return client;
}

tessel::ServerConnection& MatchFixture::Server()
{
    return *TheNetwork().GetServerConnection();
}

bool MatchFixture::Pump(const std::function<bool()>& done)
{
    return testsupport::WaitUntil([&] {
        // A false result means that a client was lost. The drop comes before the clients are
        // polled, so they can pick up its messages in the same round.
        if (!game_.Poll())
            game_.DropLostClients();
        for (auto& client : clients_)
            client->Poll();
        return done();
    });
}

void MatchFixture::Settle()
{
    // A hundred rounds with 50 microseconds between them give late messages at least 5
    // milliseconds to arrive.
    for (int i = 0; i < 100; ++i) {
        if (!game_.Poll())
            game_.DropLostClients();
        for (auto& client : clients_)
            client->Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

int MatchFixture::Type(const char* typeGlobal)
{
    return tessel::GetLuaInt(typeGlobal);
}

}  // namespace matchtest
