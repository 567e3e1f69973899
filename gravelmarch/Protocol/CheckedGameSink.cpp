/*
 * Judges the server's start and hero messages, then either forwards them to the session or turns
 * them into a fault report. A refused message never reaches the session's own handler for it. A
 * null session is allowed: checks still run and faults are still printed.
 */
#include "gravelmarch/Protocol/CheckedGameSink.h"

#include <cstdio>

#include "core/Renderer/Environment.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/ServerInputChecks.h"

namespace {

std::string CheckHero(std::int8_t heroId)
{
    // A negative id is refused without a lookup. The cast yields null for a missing object as well
    // as for one that is no hero, so both get the same refusal.
    const IBaseObject* object = heroId >= 0 ? tessel::Singleton<ObjectManager>::Instance().AccessObject(heroId) : nullptr;
    if (dynamic_cast<const HeroUnit*>(object) != nullptr)
        return "";
    return "The server assigned this player the hero " + std::to_string(heroId) +
           ", which is no hero of this match; the hero was refused.";
}

}  // namespace

void CheckedGameSink::InitializeGame(std::int8_t playerId, const std::string& levelName)
{
    std::string fault = CheckPlayerNumber(playerId);
    std::string reason;
    // The level is checked only once the player number has passed, so one message reports at most
    // one fault, the number's first.
    if (fault.empty() && !tessel::Environment::CheckLevelName(levelName, reason))
        fault = "The server started the match on a level this client refuses: " + reason + ".";
    if (!fault.empty()) {
        ReportFault(fault);
        return;
    }
    if (m_session != nullptr)
        m_session->InitializeGame(playerId, levelName);
}

void CheckedGameSink::AssignHero(std::int8_t heroId)
{
    const std::string fault = CheckHero(heroId);
    if (!fault.empty()) {
        ReportFault(fault);
        return;
    }
    if (m_session != nullptr)
        m_session->AssignHero(heroId);
}

std::int32_t CheckedGameSink::GetHeroId() const
{
    // -1 stands for no session, and CheckHero refuses it as an id.
    return m_session != nullptr ? m_session->GetHeroId() : -1;
}

void CheckedGameSink::SetGameOver(bool won)
{
    if (m_session != nullptr)
        m_session->SetGameOver(won);
}

void CheckedGameSink::ReportFault(const std::string& reason)
{
    std::fprintf(stderr, "Match: %s\n", reason.c_str());
    if (m_session != nullptr)
        m_session->ReportFault(reason);
}
