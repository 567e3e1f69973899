/*
 * Builds the set of message kinds a match understands and links the world to it. Init registers
 * one object for each kind and then installs a sink, through which messages raised by the world
 * reach this handler. Shutdown undoes that link before the base class drops the kinds. The
 * EventManager singleton holds only a plain pointer to the sink, which this class owns, so the two
 * must be parted before the sink is destroyed.
 */
#include "gravelmarch/Server/ServerGameMessageHandler.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/MessageHandlerSink.h"
#include "gravelmarch/Server/ServerAttackOrder.h"
#include "gravelmarch/Server/ServerCastIdSpell.h"
#include "gravelmarch/Server/ServerCastPositionSpell.h"
#include "gravelmarch/Server/ServerCastSpell.h"
#include "gravelmarch/Server/ServerClChat.h"
#include "gravelmarch/Server/ServerClDisconnect.h"
#include "gravelmarch/Server/ServerClGameInitialize.h"
#include "gravelmarch/Server/ServerDefendOrder.h"
#include "gravelmarch/Server/ServerGameStateUpdate.h"
#include "gravelmarch/Server/ServerMoveAttackOrder.h"
#include "gravelmarch/Server/ServerMoveOrder.h"
#include "gravelmarch/Server/ServerStopOrder.h"
#include "gravelmarch/Server/ServerSvAssignHeroId.h"
#include "gravelmarch/Server/ServerSvAttackOrder.h"
#include "gravelmarch/Server/ServerSvCastIdSpell.h"
#include "gravelmarch/Server/ServerSvCastPositionSpell.h"
#include "gravelmarch/Server/ServerSvCastSpell.h"
#include "gravelmarch/Server/ServerSvDefendOrder.h"
#include "gravelmarch/Server/ServerSvDisconnect.h"
#include "gravelmarch/Server/ServerSvGameInitialize.h"
#include "gravelmarch/Server/ServerSvGameOver.h"
#include "gravelmarch/Server/ServerSvMoveAttackOrder.h"
#include "gravelmarch/Server/ServerSvMoveOrder.h"
#include "gravelmarch/Server/ServerSvStopOrder.h"

ServerGameMessageHandler::ServerGameMessageHandler() = default;

ServerGameMessageHandler::~ServerGameMessageHandler()
{
    // Called here because the base destructor can no longer reach this class's override. After an
    // earlier Shutdown the sink is already null, so only the base class's part runs again.
    Shutdown();
}

void ServerGameMessageHandler::Init(GameServer* game)
{
    MessageHandler::Init();
    Register(std::make_unique<ServerSvDisconnect>());
    Register(std::make_unique<ServerSvMoveOrder>());
    Register(std::make_unique<ServerGameStateUpdate>());
    Register(std::make_unique<ServerClChat>());
    Register(std::make_unique<ServerClDisconnect>());
    Register(std::make_unique<ServerMoveOrder>());
    Register(std::make_unique<ServerAttackOrder>());
    Register(std::make_unique<ServerSvAttackOrder>());
    Register(std::make_unique<ServerDefendOrder>());
    Register(std::make_unique<ServerSvDefendOrder>());
    Register(std::make_unique<ServerMoveAttackOrder>());
    Register(std::make_unique<ServerSvMoveAttackOrder>());
    Register(std::make_unique<ServerStopOrder>());
    Register(std::make_unique<ServerSvStopOrder>());
    Register(std::make_unique<ServerCastSpell>());
    Register(std::make_unique<ServerSvCastSpell>());
    Register(std::make_unique<ServerClGameInitialize>());
    Register(std::make_unique<ServerCastIdSpell>());
    Register(std::make_unique<ServerSvCastIdSpell>());
    Register(std::make_unique<ServerCastPositionSpell>());
    Register(std::make_unique<ServerSvCastPositionSpell>());
    Register(std::make_unique<ServerSvGameOver>());
    Register(std::make_unique<ServerSvGameInitialize>(game));
    Register(std::make_unique<ServerSvAssignHeroId>(game));
    // The sink is installed only after the kinds are registered, so a message the world sends
    // through it can find its kind.
    m_worldSink = std::make_unique<MessageHandlerSink>(this);
    tessel::Singleton<EventManager>::Instance().SetMessageHandler(m_worldSink.get());
    RestartTimer();
}

void ServerGameMessageHandler::Shutdown()
{
    if (m_worldSink != nullptr) {
        EventManager& events = tessel::Singleton<EventManager>::Instance();
        // Another handler may have taken over since Init. Its pointer is left alone; only this
        // handler's own sink is withdrawn, and that before reset frees it.
        if (events.GetMessageHandler() == m_worldSink.get())
            events.SetMessageHandler(nullptr);
        m_worldSink.reset();
    }
    MessageHandler::Shutdown();
}
