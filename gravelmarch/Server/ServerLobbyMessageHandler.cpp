/*
 * Fills the lobby's message registry in one pass: the base set-up, then the kinds, then the clock.
 * Each kind is handed over as a unique_ptr, so nothing here keeps one afterwards. Kinds that act
 * on the lobby store the plain pointer they are given, so the lobby has to outlive their use of
 * it.
 */
#include "gravelmarch/Server/ServerLobbyMessageHandler.h"

#include <memory>

#include "gravelmarch/Server/ServerClChangeName.h"
#include "gravelmarch/Server/ServerClChat.h"
#include "gravelmarch/Server/ServerClCheckReady.h"
#include "gravelmarch/Server/ServerClDisconnect.h"
#include "gravelmarch/Server/ServerClRegister.h"
#include "gravelmarch/Server/ServerClRequestServerList.h"
#include "gravelmarch/Server/ServerClSelectFaction.h"
#include "gravelmarch/Server/ServerClSelectMap.h"
#include "gravelmarch/Server/ServerClStartGame.h"
#include "gravelmarch/Server/ServerSvConnect.h"
#include "gravelmarch/Server/ServerSvDisconnect.h"
#include "gravelmarch/Server/ServerSvInitializeLobby.h"
#include "gravelmarch/Server/ServerSvLobbyState.h"
#include "gravelmarch/Server/ServerSvSendServerInfo.h"

ServerLobbyMessageHandler::~ServerLobbyMessageHandler() = default;

void ServerLobbyMessageHandler::Init(LobbyServer* lobby)
{
    MessageHandler::Init();
    // The first five kinds are built without the lobby and so cannot change it.
    Register(std::make_unique<ServerClRequestServerList>());
    Register(std::make_unique<ServerSvSendServerInfo>());
    Register(std::make_unique<ServerClRegister>());
    Register(std::make_unique<ServerSvDisconnect>());
    Register(std::make_unique<ServerClChat>());
    Register(std::make_unique<ServerSvConnect>(lobby));
    Register(std::make_unique<ServerClDisconnect>(lobby));
    Register(std::make_unique<ServerClStartGame>(lobby));
    Register(std::make_unique<ServerSvLobbyState>(lobby));
    Register(std::make_unique<ServerClCheckReady>(lobby));
    Register(std::make_unique<ServerClSelectFaction>(lobby));
    Register(std::make_unique<ServerClSelectMap>(lobby));
    Register(std::make_unique<ServerClChangeName>(lobby));
    Register(std::make_unique<ServerSvInitializeLobby>(lobby));
    // Restarted last, so the time spent registering does not count on the handler's clock.
    RestartTimer();
}
