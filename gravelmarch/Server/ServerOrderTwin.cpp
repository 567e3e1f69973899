/*
 * Copies the fields out before clearing the payload, since reading and writing use the same
 * packet.
 */
#include "gravelmarch/Server/ServerOrderTwin.h"

#include "gravelmarch/Server/OrderPayload.h"

bool ServerOrderTwin::Send()
{
    OrderPayload fields(m_layout);
    fields.Read(OwnPacket().Payload());
    OwnPacket().ClearPayload();
    fields.Write(OwnPacket().Payload());
    return BroadcastPacket();
}
