/*
 * Broadcasts an empty request for servers.
 */
#include "gravelmarch/Protocol/ClRequestServerList.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"

bool ClRequestServerList::Send()
{
    OwnPacket().ClearPayload();
    tessel::ClientConnection* connection = GetConnection();
    if (connection == nullptr)
        return false;
    // Uses SendTo with an address, unlike the stream sends of most kinds, so no joined server is
    // needed.
    return connection->SendTo(OwnPacket(), tessel::Singleton<tessel::Network>::Instance().GetBroadcastAddress());
}
