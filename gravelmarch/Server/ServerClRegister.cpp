/*
 * Hands a join request to the kind that admits clients, and drops it when there is no sender or
 * the peer is already registered.
 */
#include "gravelmarch/Server/ServerClRegister.h"

#include "core/Network/MessageHandler.h"
#include "core/Network/ServerConnection.h"
#include "gravelmarch/Protocol/MessageIds.h"

bool ServerClRegister::Execute(tessel::Packet& received)
{
    const std::int8_t sender = SenderPeer();
    if (sender == tessel::ServerConnection::kNoPeer || Server()->IsPeerRegistered(sender))
        return true;
    return GetOwner() != nullptr && GetOwner()->SendPacket(MessageIdOf("SV_CONNECT"), received);
}
