/*
 * Replaces whatever the packet held with the server's name and answers the sender alone.
 */
#include "gravelmarch/Server/ServerSvSendServerInfo.h"

#include "core/Network/ServerConnection.h"

bool ServerSvSendServerInfo::Send()
{
    if (Server() == nullptr)
        return false;
    OwnPacket().ClearPayload();
    OwnPacket().WriteString(Server()->GetName());
    return SendPacketToSender();
}
