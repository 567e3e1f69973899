/*
 * Gives the protocol tests real wire bytes and a real connection over loopback. Message ids come
 * from the content scripts, so these are loaded before an image is built from a kind's name. The
 * fixture creates the server first, points the client at the port it got, and joins the two on
 * request. Packets then travel through the sockets in both directions, and since arrival takes
 * time, the helpers poll until something is there. The Lua state and the event manager are shared
 * by the whole process, so events are cleared after each test.
 */
#include "ProtocolTestKit.h"

#include <chrono>
#include <cstring>

#include "core/Bindings/EngineBindings.h"
#include "core/LuaEnv.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "tests/support/CloseLuaAtExit.h"
#include "tests/support/WaitUntil.h"

namespace protocoltest {

namespace pn = platform::net;
using testsupport::WaitUntil;

void LoadContentIds()
{
    // Set only after both scripts ran. A failed ASSERT leaves this function early with the flag
    // still false, so the next test tries again.
    static bool loaded = false;
    if (loaded)
        return;
    tessel::RegisterEngineLuaBindings();
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    const std::string scripts = std::string(GM_SOURCE_DIR) + "/content/Bin/Scripts/";
    ASSERT_EQ(lua.DoFile(scripts + "Enumerations.lua"), 0);
    ASSERT_EQ(lua.DoFile(scripts + "MessageIds.lua"), 0);
    loaded = true;
}

Bytes WireImage(const tessel::Packet& packet)
{
    // Serialised on a copy, which leaves the caller's packet as it was. The bytes are copied out
    // before that packet goes away.
    tessel::Packet copy(packet);
    const uint8_t* image = copy.Serialize();
    return Bytes(image, image + copy.GetWireLength());
}

Bytes ExpectedImage(const std::string& kindGlobal, uint8_t slot, uint8_t reliable, const std::string& payloadHex)
{
    const Bytes payload = Hex(payloadHex);
    const auto length = static_cast<uint32_t>(payload.size());
    // The header is 11 bytes: id, slot, four of timestamp, the reliable byte and four of length.
    Bytes image = {static_cast<uint8_t>(MessageIdOf(kindGlobal)), slot, 0, 0, 0, 0, reliable};
    // The length goes lowest byte first, unlike the integers inside the payloads: 12 bytes give 0C
    // 00 00 00.
    for (int i = 0; i < 4; ++i)
        image.push_back(static_cast<uint8_t>(length >> (8 * i)));
    image.insert(image.end(), payload.begin(), payload.end());
    return image;
}

std::string Show(const Bytes& bytes)
{
    return nettest::ToHex(bytes.data(), bytes.size());
}

tessel::Packet Arrived(const std::string& kindGlobal, const std::string& payloadHex)
{
    const Bytes image = ExpectedImage(kindGlobal, 0, 0, payloadHex);
    tessel::Packet packet;
    packet.Parse(image.data(), image.size());
    return packet;
}

void ClientKinds::SetUp()
{
    LoadContentIds();
    ASSERT_TRUE(server_.Create("Test Server", pn::Address{pn::kLoopbackIp, 0})) << server_.GetCreateError();
    ASSERT_TRUE(client_.Create("Default Name"));
    // Port 0 let the system choose, so the real port is known only after the server was created.
    client_.SetAddress(pn::Address{pn::kLoopbackIp, server_.GetListenAddress().port});
    handler_.Init();
}

void ClientKinds::TearDown()
{
    handler_.Shutdown();
    // Events hold script values, which must go before the Lua state does.
    tessel::Singleton<EventManager>::Instance().ClearEvents();
}

std::int8_t ClientKinds::Id(const std::string& kindGlobal) const
{
    return MessageIdOf(kindGlobal);
}

void ClientKinds::Join()
{
    ASSERT_TRUE(client_.Connect());
    ASSERT_TRUE(WaitUntil([&] { return server_.AcceptPending(); }));
}

void ClientKinds::ReceiveAtServer(tessel::PacketList& list)
{
    // Accepting first lets a client that has just connected be read in the same pass.
    server_.AcceptPending();
    for (std::int8_t peer = 0; peer < tessel::ServerConnection::kPeerCount; ++peer)
        server_.ReceiveFromPeer(peer, list);
}

tessel::Packet ClientKinds::NextAtServer()
{
    tessel::PacketList list;
    EXPECT_TRUE(WaitUntil([&] {
        ReceiveAtServer(list);
        return !list.empty();
    })) << "nothing reached the server";
    // Calling front() on an empty list is undefined, so a failed wait returns an empty packet and
    // the test goes on to report its own mismatch.
    if (list.empty())
        return tessel::Packet();
    EXPECT_EQ(list.size(), 1u) << "more than one message arrived";
    return list.front();
}

bool ClientKinds::NothingMoreAtServer()
{
    tessel::PacketList list;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    // Stops at the first arrival, so only the good case costs the full 50 milliseconds.
    while (list.empty() && std::chrono::steady_clock::now() < until)
        ReceiveAtServer(list);
    return list.empty();
}

void ClientKinds::DeliverToClient(tessel::Packet packet)
{
    ASSERT_TRUE(server_.SendToPeer(0, packet)) << "the client is not connected";
    tessel::PacketList list;
    ASSERT_TRUE(WaitUntil([&] {
        client_.ReceiveTcp(list);
        return !list.empty();
    }));
    for (tessel::Packet& arrived : list)
        handler_.Dispatch(arrived);
}

namespace {
// Queued events hold script values.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(
    new testsupport::CloseLuaAtExit([] { tessel::Singleton<EventManager>::Instance().ClearEvents(); }));
}  // namespace

}  // namespace protocoltest
