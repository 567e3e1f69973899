#pragma once
// The game registry's guard in front of the client's in-game session: what the server says about
// the match is judged before the session acts on it. The level must be a bare file name in the
// client's own level list (Environment::CheckLevelName: a level is a script the client runs, so a
// path from the network must never reach it), the player number 0 or 1 (any other number would make the client's world its
// own authority), and the hero an object of the client's world that is a hero. Whatever fails is
// written to standard error and handed to the session's ReportFault instead, as is whatever the
// game kinds report (a snapshot cut short).
#include "gravelmarch/Protocol/GameSink.h"

class CheckedGameSink : public GameSink {
public:
    explicit CheckedGameSink(GameSink* session) : m_session(session) {}

    void InitializeGame(std::int8_t playerId, const std::string& levelName) override;
    void AssignHero(std::int8_t heroId) override;
    std::int32_t GetHeroId() const override;
    void SetGameOver(bool won) override;
    void ReportFault(const std::string& reason) override;

    GameSink* GetSession() const { return m_session; }

private:
    GameSink* m_session;
};
