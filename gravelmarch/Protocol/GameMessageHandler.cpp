/*
 * Fills the in-game registry and ties it to the EventManager singleton. Init files the order kinds
 * without a sink, hands the four kinds that act on the match a CheckedGameSink wrapped around the
 * session, and then makes this registry the target of the world's orders. Shutdown withdraws that
 * target first, then shuts the kinds down, and frees the guard last.
 */
#include "gravelmarch/Protocol/GameMessageHandler.h"

#include "core/Singleton.h"
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/MessageHandlerSink.h"
#include "gravelmarch/Protocol/AttackOrder.h"
#include "gravelmarch/Protocol/CastIdSpell.h"
#include "gravelmarch/Protocol/CastPositionSpell.h"
#include "gravelmarch/Protocol/CastSpell.h"
#include "gravelmarch/Protocol/ClDisconnect.h"
#include "gravelmarch/Protocol/ClGameInitialize.h"
#include "gravelmarch/Protocol/ClStartGame.h"
#include "gravelmarch/Protocol/DefendOrder.h"
#include "gravelmarch/Protocol/GameStateUpdate.h"
#include "gravelmarch/Protocol/MoveAttackOrder.h"
#include "gravelmarch/Protocol/MoveOrder.h"
#include "gravelmarch/Protocol/StopOrder.h"
#include "gravelmarch/Protocol/SvAssignHeroId.h"
#include "gravelmarch/Protocol/SvAttackOrder.h"
#include "gravelmarch/Protocol/SvCastIdSpell.h"
#include "gravelmarch/Protocol/SvCastPositionSpell.h"
#include "gravelmarch/Protocol/SvCastSpell.h"
#include "gravelmarch/Protocol/SvDefendOrder.h"
#include "gravelmarch/Protocol/SvDisconnect.h"
#include "gravelmarch/Protocol/SvGameInitialize.h"
#include "gravelmarch/Protocol/SvGameOver.h"
#include "gravelmarch/Protocol/SvMoveAttackOrder.h"
#include "gravelmarch/Protocol/SvMoveOrder.h"
#include "gravelmarch/Protocol/SvStopOrder.h"

namespace {

EventManager& Events()
{
    return tessel::Singleton<EventManager>::Instance();
}

}  // namespace

GameMessageHandler::GameMessageHandler(tessel::ClientConnection* connection) : ClientMessageHandler(connection) {}

// The base destructor would run only the base's Shutdown.
GameMessageHandler::~GameMessageHandler()
{
    // Runs while m_worldSink and m_checked still exist. After an explicit Shutdown, m_worldSink is
    // already null and the unhooking is skipped.
    GameMessageHandler::Shutdown();
}

void GameMessageHandler::Init(GameSink* game)
{
    MessageHandler::Init();
    // Made before the kinds, because the last four are handed its raw pointer.
    m_checked = std::make_unique<CheckedGameSink>(game);
    Add(std::make_unique<ClDisconnect>());
    Add(std::make_unique<ClStartGame>());
    Add(std::make_unique<SvDisconnect>());
    Add(std::make_unique<MoveOrder>());
    Add(std::make_unique<SvMoveOrder>());
    Add(std::make_unique<AttackOrder>());
    Add(std::make_unique<SvAttackOrder>());
    Add(std::make_unique<DefendOrder>());
    Add(std::make_unique<SvDefendOrder>());
    Add(std::make_unique<MoveAttackOrder>());
    Add(std::make_unique<SvMoveAttackOrder>());
    Add(std::make_unique<StopOrder>());
    Add(std::make_unique<SvStopOrder>());
    Add(std::make_unique<CastSpell>());
    Add(std::make_unique<SvCastSpell>());
    Add(std::make_unique<ClGameInitialize>());
    Add(std::make_unique<CastIdSpell>());
    Add(std::make_unique<SvCastIdSpell>());
    Add(std::make_unique<CastPositionSpell>());
    Add(std::make_unique<SvCastPositionSpell>());
    Add(std::make_unique<GameStateUpdate>(m_checked.get()));
    Add(std::make_unique<SvGameInitialize>(m_checked.get()));
    Add(std::make_unique<SvGameOver>(m_checked.get()));
    Add(std::make_unique<SvAssignHeroId>(m_checked.get()));
    // Hooked up only after the last Add, so an order from the world does not meet a half-filled
    // registry.
    m_worldSink = std::make_unique<MessageHandlerSink>(this);
    Events().SetMessageHandler(m_worldSink.get());
    RestartTimer();
}

void GameMessageHandler::Shutdown()
{
    // Withdraws only its own sink: if another registry has installed one since, as with several
    // clients in one process, that one stays in place.
    if (m_worldSink != nullptr && Events().GetMessageHandler() == m_worldSink.get())
        Events().SetMessageHandler(nullptr);
    m_worldSink.reset();
    MessageHandler::Shutdown();
    // Freed after the base Shutdown, since the kinds were given this guard as a raw pointer.
    m_checked.reset();
}
