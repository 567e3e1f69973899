/*
 * Supplies the defaults and shared send steps of the client's kinds. Most sends fill the kind's
 * own packet and end in SendPrepared, which puts it on the stream.
 */
#include "gravelmarch/Protocol/ClientMessage.h"

#include <utility>

#include "core/Network/ClientConnection.h"
#include "core/Network/MessageHandler.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"

ClientMessage::ClientMessage(std::string idGlobal) : tessel::Message(std::move(idGlobal)) {}

bool ClientMessage::Execute(tessel::Packet&)
{
    return true;
}

bool ClientMessage::Send()
{
    return false;
}

tessel::ClientConnection* ClientMessage::GetConnection() const
{
    // Resolved at each call, so a changed connection takes effect on the next send.
    if (m_connection != nullptr)
        return m_connection;
    return tessel::Singleton<tessel::Network>::Instance().GetClientConnection();
}

bool ClientMessage::SendEmpty()
{
    OwnPacket().ClearPayload();
    return SendPrepared();
}

bool ClientMessage::SendPrepared()
{
    tessel::ClientConnection* connection = GetConnection();
    return connection != nullptr && connection->SendTcp(OwnPacket());
}

void ClientMessage::EchoThroughHandler()
{
    // Without an owner there is no handler to send through, and the echo is dropped.
    if (GetOwner() != nullptr)
        GetOwner()->Send(GetId());
}

tessel::ClientConnection* ClientMessage::WriteClientIdPayload()
{
    tessel::ClientConnection* connection = GetConnection();
    if (connection == nullptr)
        return nullptr;
    // Cleared first, so repeated sends carry one id byte each.
    OwnPacket().ClearPayload();
    OwnPacket().WriteByte(static_cast<std::uint8_t>(connection->GetClientId()));
    return connection;
}
