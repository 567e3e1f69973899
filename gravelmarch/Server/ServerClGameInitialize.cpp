/*
 * Passes a client's start notice to the kind that answers it, once the id in the payload proves to
 * be the sender's.
 */
#include "gravelmarch/Server/ServerClGameInitialize.h"

#include "core/Network/MessageHandler.h"
#include "gravelmarch/Protocol/MessageIds.h"

bool ServerClGameInitialize::Execute(tessel::Packet& received)
{
    const auto clientId = static_cast<std::int8_t>(received.ReadByte());
    if (clientId < 0 || clientId != SenderPeer() || GetOwner() == nullptr)
        return true;
    GetOwner()->SendPacket(MessageIdOf("SV_GAME_INITIALIZE"), received);
    return true;
}
