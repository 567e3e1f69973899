/*
 * Runs one join attempt at a time: SendRegister drops the last attempt's state and sends the
 * registration, Poll receives the answer, and SetConnected settles it by the player number. An
 * attempt that goes unanswered or loses its stream ends in the fault kept by ClientSession.
 */
#include "gravelmarch/Protocol/DirectConnector.h"

#include "core/Network/ClientConnection.h"
#include "gravelmarch/Protocol/ConnectorMessageHandler.h"
#include "gravelmarch/Protocol/MessageIds.h"

DirectConnector::~DirectConnector() = default;

void DirectConnector::Init()
{
    StartRegistry<ConnectorMessageHandler>(this);
}

bool DirectConnector::Poll()
{
    // SetConnected can run during this receive, so m_connected is tested only afterwards.
    const bool alive = NetSession::Poll();
    tessel::ClientConnection* connection = GetClientConnection();
    // Once connected, a lost stream is the lobby's to notice; before, the next attempt needs a
    // socket that is not the lost one.
    if (!alive && !m_connected && connection != nullptr && connection->GetTcpSocket().IsConnected()) {
        Fail("The server at " + platform::net::ToString(connection->GetAddress()) +
             " closed the connection before taking this player in; it may be full.");
        connection->ResetTcpSocket();
    }
    return alive;
}

void DirectConnector::SendRegister()
{
    tessel::ClientConnection* connection = GetClientConnection();
    if (GetHandler() == nullptr || connection == nullptr)
        return;
    m_connected = false;
    ClearFault();
    // An id left over from an earlier server could otherwise pass AcceptPlayerNumber.
    connection->SetClientId(-1);
    GetHandler()->SendMessage(MessageIdOf("CL_REGISTER"));
    if (!connection->GetTcpSocket().IsConnected())
        Fail("No server answered at " + platform::net::ToString(connection->GetAddress()) + ".");
}

void DirectConnector::SetConnected()
{
    m_connected = AcceptPlayerNumber();
}
