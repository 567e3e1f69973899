/*
 * Notes the connection's sender, if there is a connection, before sending.
 */
#include "gravelmarch/Protocol/CastSpell.h"

#include "core/Network/ClientConnection.h"

bool CastSpell::Send()
{
    if (GetConnection() != nullptr)
        SetSender(GetConnection()->GetSender());
    return SendPrepared();
}
