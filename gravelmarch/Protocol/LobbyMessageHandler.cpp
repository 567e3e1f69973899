/*
 * Registers the lobby's nine message kinds, each handed to the handler as a unique_ptr. The first
 * four are built without the session, while the other five are given the lobby pointer.
 */
#include "gravelmarch/Protocol/LobbyMessageHandler.h"

#include "gravelmarch/Protocol/ClChangeName.h"
#include "gravelmarch/Protocol/ClCheckReady.h"
#include "gravelmarch/Protocol/ClDisconnect.h"
#include "gravelmarch/Protocol/ClSelectFaction.h"
#include "gravelmarch/Protocol/ClSelectMap.h"
#include "gravelmarch/Protocol/ClStartGame.h"
#include "gravelmarch/Protocol/SvDisconnect.h"
#include "gravelmarch/Protocol/SvInitializeLobby.h"
#include "gravelmarch/Protocol/SvLobbyState.h"

void LobbyMessageHandler::Init(LobbySink* lobby)
{
    // Named with its class, as the Init declared here takes a LobbySink and hides the one without
    // arguments.
    MessageHandler::Init();
    Add(std::make_unique<ClDisconnect>());
    Add(std::make_unique<SvDisconnect>());
    Add(std::make_unique<ClSelectFaction>());
    Add(std::make_unique<ClSelectMap>());
    Add(std::make_unique<ClStartGame>(lobby));
    Add(std::make_unique<SvLobbyState>(lobby));
    Add(std::make_unique<ClCheckReady>(lobby));
    Add(std::make_unique<SvInitializeLobby>(lobby));
    Add(std::make_unique<ClChangeName>(lobby));
    RestartTimer();
}
