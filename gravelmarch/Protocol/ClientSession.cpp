/*
 * Chooses the connection a session runs on, tears the session down, and turns an unacceptable
 * player number into a kept fault and a reset socket.
 */
#include "gravelmarch/Protocol/ClientSession.h"

#include <cstdio>

#include "core/Network/ClientConnection.h"
#include "gravelmarch/Protocol/ServerInputChecks.h"

void ClientSession::UseConnection()
{
    if (m_given != nullptr)
        SetClientConnection(m_given);
    else
        UseNetworkClientConnection();
}

void ClientSession::Stop()
{
    DeleteHandler();
    SetClientConnection(nullptr);
}

bool ClientSession::AcceptPlayerNumber()
{
    tessel::ClientConnection* connection = GetClientConnection();
    // With no connection this refuses without calling Fail, so GetFault keeps whatever it held
    // before.
    if (connection == nullptr)
        return false;
    const std::string fault = CheckPlayerNumber(connection->GetClientId());
    if (fault.empty())
        return true;
    Fail(fault);
    connection->ResetTcpSocket();
    return false;
}

void ClientSession::Fail(const std::string& fault)
{
    m_fault = fault;
    std::fprintf(stderr, "%s: %s\n", m_logName, fault.c_str());
}
