/*
 * Forgets the server's address; having no connection still counts as handled.
 */
#include "gravelmarch/Protocol/SvDisconnect.h"

#include "core/Network/ClientConnection.h"

bool SvDisconnect::Execute(tessel::Packet&)
{
    if (GetConnection() != nullptr)
        GetConnection()->ClearAddress();
    return true;
}
