// The in-game session as far as the session tests need one: the game registry on a connection of
// the test's, the start request its Init sends, and what the kinds handed it. The client world it
// plays in is the process's (the tests set it up as a client's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Network/NetSession.h"
#include "gravelmarch/Protocol/GameMessageHandler.h"
#include "gravelmarch/Protocol/GameSink.h"
#include "gravelmarch/Protocol/MessageIds.h"

namespace sessiontest {

class RecordingGameSession : public tessel::NetSession, public GameSink {
public:
    explicit RecordingGameSession(tessel::ClientConnection* connection) : m_connection(connection) {}
    ~RecordingGameSession() override { Stop(); }

    void Init() override
    {
        SetClientConnection(m_connection);
        auto handler = std::make_unique<GameMessageHandler>(m_connection);
        handler->Init(this);
        SetHandler(std::move(handler));
        GetHandler()->SendMessage(MessageIdOf("CL_GAME_INITIALIZE"));
    }
    void Stop() override
    {
        DeleteHandler();
        SetClientConnection(nullptr);
    }

    void InitializeGame(std::int8_t player, const std::string& level) override
    {
        playerId = player;
        levelName = level;
        ++starts;
    }
    void AssignHero(std::int8_t id) override { heroId = id; }
    std::int32_t GetHeroId() const override { return heroId; }
    void SetGameOver(bool hasWon) override
    {
        gameOver = true;
        won = hasWon;
    }
    void ReportFault(const std::string& reason) override { faults.push_back(reason); }

    int starts = 0;
    std::int8_t playerId = -1;
    std::string levelName;
    std::int32_t heroId = -1;
    bool gameOver = false;
    bool won = false;
    std::vector<std::string> faults;

private:
    tessel::ClientConnection* m_connection;
};

}  // namespace sessiontest
