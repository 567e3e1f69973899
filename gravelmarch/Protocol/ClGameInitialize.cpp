/*
 * Sends the client id; the short circuit stops it without a connection.
 */
#include "gravelmarch/Protocol/ClGameInitialize.h"

bool ClGameInitialize::Send()
{
    return WriteClientIdPayload() != nullptr && SendPrepared();
}
