// What the match tests share: a game server on the network's server connection at a loopback
// port the system picks, over the world suite's headless authoritative world, and two clients
// accepted into peer slots 0 and 1 that send frames as the protocol lays them out and keep every
// message that reaches them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/PacketBuffer.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Server/GameServer.h"
#include "tests/net/ByteHelpers.h"
#include "world/WorldFixture.h"

namespace matchtest {

using nettest::Bytes;

// Big-endian payload fields, joined in order.
Bytes IntBytes(std::int32_t value);
Bytes FloatBytes(float value);
Bytes ByteOf(std::uint8_t value);
Bytes Concat(std::initializer_list<Bytes> parts);

class RawClient {
public:
    RawClient();
    ~RawClient();

    void SendFrame(const std::string& kindGlobal, const Bytes& payload);
    void SendRaw(const Bytes& bytes);
    // False once the stream is lost.
    bool Poll();
    // The messages of the kind that arrived so far, in order.
    std::vector<tessel::Packet> Of(const std::string& kindGlobal) const;
    int Count(const std::string& kindGlobal) const { return static_cast<int>(Of(kindGlobal).size()); }
    // The payload bytes of a message.
    static Bytes PayloadOf(const tessel::Packet& packet);

    tessel::ClientConnection connection;
    tessel::MessageHandler handler;
    std::vector<tessel::Packet> arrived;
    bool alive = true;
};

class MatchFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client connected and accepted into the next free peer slot.
    RawClient& Join();
    RawClient& Client(std::size_t index) { return *clients_.at(index); }
    tessel::ServerConnection& Server();
    // Polls the game server as the match state does (dropping lost clients) and every client
    // until done holds; false after about three seconds.
    bool Pump(const std::function<bool()>& done);
    // Polls a while longer, so that nothing still under way is missed.
    void Settle();
    // The world's type value of a type global.
    static int Type(const char* typeGlobal);

    GameServer game_;
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::uint16_t port_ = 0;
};

}  // namespace matchtest
