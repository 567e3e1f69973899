#include "gravelmarch/Protocol/ClDisconnect.h"

#include "core/Network/ClientConnection.h"

bool ClDisconnect::Send()
{
    tessel::ClientConnection* connection = WriteClientIdPayload();
    if (connection == nullptr)
        return false;
    // Sent before the reset, which gives up this stream; the reset follows even a failed send.
    const bool sent = SendPrepared();
    connection->ResetTcpSocket();
    return sent;
}
