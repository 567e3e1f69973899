#pragma once
// The client's in-game session as the game kinds see it: the start of the match, the hero the
// server assigned, and the end of the match. The session judges what it is given (a level it
// does not hold, a player number or hero id out of range) before acting on it.
#include <cstdint>
#include <string>

class GameSink {
public:
    virtual ~GameSink() = default;
    virtual void InitializeGame(std::int8_t playerId, const std::string& levelName) = 0;
    virtual void AssignHero(std::int8_t heroId) = 0;
    // The hero the server assigned, -1 before it has.
    virtual std::int32_t GetHeroId() const = 0;
    virtual void SetGameOver(bool won) = 0;
};
