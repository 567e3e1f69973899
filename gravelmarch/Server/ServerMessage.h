#pragma once
// The base of the server's message kinds: they send through the network's server connection, to
// one peer, to the peer whose message is being handled, or to all. Unless a kind says otherwise a
// packet of its id that arrives has no effect (the clients' echoes, the kinds only the server
// sends), and a kind the server never sends reports success without sending.
#include <cstdint>
#include <string>

#include "core/Network/Message.h"
#include "core/Network/PacketBuffer.h"

namespace tessel {
class ServerConnection;
}

class ServerMessage : public tessel::Message {
public:
    explicit ServerMessage(std::string idGlobal);

    bool Execute(tessel::Packet& received) override;
    bool Send() override;

protected:
    // The network's server connection, null when there is none.
    static tessel::ServerConnection* Server();
    // The peer whose message is being handled, -1 when there is none.
    static std::int8_t SenderPeer();
    // The handler's send by id of the kind whose Lua global is kindGlobal; false without a handler.
    bool SendKind(const std::string& kindGlobal);
    // The handler's send by id of this kind.
    bool SendSelf();
    // The payload becomes what the codec writes (a payload struct of the protocol).
    template <class Codec>
    void SetPayloadFrom(const Codec& codec)
    {
        tessel::PacketBuffer payload;
        codec.Write(payload);
        OwnPacket().SetPayload(payload);
    }
    // Sends the kind's packet to every connected peer; false without a server connection.
    bool BroadcastPacket();
    // Sends the kind's packet to the peer whose message is being handled.
    bool SendPacketToSender();
};
