#pragma once
// The base of the client's message kinds: the connection they send on and the send bodies they
// share. A kind sends on the connection it was given, else on the network's client connection,
// and sends nothing when there is neither. Unless a kind says otherwise, a packet of its id that
// arrives has no effect, and a kind the client never sends sends nothing.
#include <cstdint>
#include <string>

#include "core/Network/Message.h"

namespace tessel {
class ClientConnection;
}

class ClientMessage : public tessel::Message {
public:
    explicit ClientMessage(std::string idGlobal);

    bool Execute(tessel::Packet& received) override;
    bool Send() override;

    // A session (or a test with several clients in one process) names the connection; null goes
    // back to the network's.
    void SetConnection(tessel::ClientConnection* connection) { m_connection = connection; }
    tessel::ClientConnection* GetConnection() const;

protected:
    // A payload int, which the wire carries as 32-bit two's complement.
    static std::int32_t ReadInt32(tessel::Packet& received) { return static_cast<std::int32_t>(received.ReadInt()); }
    // Clears the payload, then sends the packet: a request, or an echo.
    bool SendEmpty();
    // Sends the packet as the handler's send with a payload prepared it.
    bool SendPrepared();
    // Sends the kind again through its handler, which stamps a fresh timestamp.
    void EchoThroughHandler();
    // Makes the payload the connection's client id as one byte; null (nothing written) without a
    // connection.
    tessel::ClientConnection* WriteClientIdPayload();

private:
    tessel::ClientConnection* m_connection = nullptr;
};
