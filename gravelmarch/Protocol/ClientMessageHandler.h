#pragma once
// The base of the client sessions' registries: every kind it files sends on the session's
// connection (null: the network's client connection), so a test can run several clients in one
// process. The registries fill it in an Init of their own, in their order, and restart the clock:
//
//   void LobbyMessageHandler::Init(LobbySink* lobby) {
//     MessageHandler::Init();
//     Add(std::make_unique<ClDisconnect>());
//     ...
//     RestartTimer();
//   }
#include <memory>
#include <utility>

#include "core/Network/MessageHandler.h"
#include "gravelmarch/Protocol/ClientMessage.h"

namespace tessel {
class ClientConnection;
}

class ClientMessageHandler : public tessel::MessageHandler {
public:
    explicit ClientMessageHandler(tessel::ClientConnection* connection) : m_connection(connection) {}

    tessel::ClientConnection* GetConnection() const { return m_connection; }

protected:
    template <class Kind>
    Kind* Add(std::unique_ptr<Kind> kind)
    {
        kind->SetConnection(m_connection);
        return Register(std::move(kind));
    }

private:
    tessel::ClientConnection* m_connection;
};
