/*
 * Starts the match from the first client and passes the server's answer to the lobby.
 */
#include "gravelmarch/Protocol/ClStartGame.h"

#include "core/Network/ClientConnection.h"

bool ClStartGame::Execute(tessel::Packet&)
{
    if (GetLobby() != nullptr)
        GetLobby()->SetGameStarted(true);
    return true;
}

bool ClStartGame::Send()
{
    tessel::ClientConnection* connection = WriteClientIdPayload();
    // Client 1 stops here, with its id already written to the payload.
    if (connection == nullptr || connection->GetClientId() != 0)
        return false;
    return SendPrepared();
}
