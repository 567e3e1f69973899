#include "gravelmarch/Protocol/SvConnect.h"

#include "core/Network/ClientConnection.h"

bool SvConnect::Execute(tessel::Packet& received)
{
    const auto id = static_cast<std::int8_t>(received.ReadByte());
    tessel::ClientConnection* connection = GetConnection();
    if (connection == nullptr)
        return false;
    if (id >= 0)
        connection->SetClientId(id);
    // The answering server's address is kept when it answered a datagram. An answer on the stream
    // leaves no datagram sender, and the address typed for the connect stays.
    if (connection->GetSender() != tessel::Connection::Address{})
        connection->SetAddress(connection->GetSender());
    if (m_connector != nullptr)
        m_connector->SetConnected();
    else if (m_browser != nullptr)
        m_browser->SetJoined();
    return true;
}
