/*
 * Gives the server's kinds two ways out. SendKind and SendSelf go through the owning handler by
 * id, while BroadcastPacket and SendPacketToSender put the kind's own packet on the connection as
 * it stands, so its payload must be filled first. The connection is looked up on each call and not
 * kept, so each use has to allow for null.
 */
#include "gravelmarch/Server/ServerMessage.h"

#include <utility>

#include "core/Network/MessageHandler.h"
#include "core/Network/Network.h"
#include "core/Network/ServerConnection.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/MessageIds.h"

ServerMessage::ServerMessage(std::string idGlobal) : tessel::Message(std::move(idGlobal)) {}

bool ServerMessage::Execute(tessel::Packet&)
{
    return true;
}

bool ServerMessage::Send()
{
    return true;
}

tessel::ServerConnection* ServerMessage::Server()
{
    return tessel::Singleton<tessel::Network>::Instance().GetServerConnection();
}

std::int8_t ServerMessage::SenderPeer()
{
    tessel::ServerConnection* server = Server();
    return server != nullptr ? server->GetSenderPeer() : tessel::ServerConnection::kNoPeer;
}

bool ServerMessage::SendKind(const std::string& kindGlobal)
{
    return GetOwner() != nullptr && GetOwner()->Send(MessageIdOf(kindGlobal));
}

bool ServerMessage::SendSelf()
{
    return GetOwner() != nullptr && GetOwner()->Send(GetId());
}

bool ServerMessage::BroadcastPacket()
{
    tessel::ServerConnection* server = Server();
    if (server == nullptr)
        return false;
    // Broadcast's outcome is not looked at: true means there was a connection, not that a peer was
    // reached.
    server->Broadcast(OwnPacket());
    return true;
}

bool ServerMessage::SendPacketToSender()
{
    tessel::ServerConnection* server = Server();
    if (server == nullptr)
        return false;
    return server->SendToSender(OwnPacket());
}
