#pragma once
// The base of the client's sessions: each runs on the connection it was given (a test may run
// several clients in one process), else on the network's client connection, with a registry of
// its own; and each keeps the reason its server was last refused or lost, for the player.
#include <memory>
#include <string>
#include <utility>

#include "core/Network/NetSession.h"

namespace tessel {
class ClientConnection;
}

class ClientSession : public tessel::NetSession {
public:
    // Shuts the registry down, deletes it and forgets the connection.
    void Stop() override;
    // Why the server was refused or lost, for the player; "" while nothing failed.
    const std::string& GetFault() const { return m_fault; }

protected:
    // logName starts the session's lines on standard error.
    ClientSession(tessel::ClientConnection* connection, const char* logName)
        : m_given(connection), m_logName(logName)
    {
    }

    // The first steps of an Init: the connection, then the registry filled for the sink.
    template <class Registry, class Sink>
    void StartRegistry(Sink* sink)
    {
        UseConnection();
        auto handler = std::make_unique<Registry>(GetClientConnection());
        handler->Init(sink);
        SetHandler(std::move(handler));
    }
    // The server took the player in: true when it gave a player number of 0 or 1; otherwise the
    // fault is kept and the stream closed.
    bool AcceptPlayerNumber();
    // Keeps the fault and writes it to standard error.
    void Fail(const std::string& fault);
    // Keeps a fault already written elsewhere.
    void KeepFault(const std::string& fault) { m_fault = fault; }
    void ClearFault() { m_fault.clear(); }

private:
    void UseConnection();

    tessel::ClientConnection* m_given;
    const char* m_logName;
    std::string m_fault;
};
