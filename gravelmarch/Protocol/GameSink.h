#pragma once
// The client's in-game session as the game kinds see it: the start of the match, the hero the
// server assigned, and the end of the match. The game registry puts a CheckedGameSink in front of
// the session, so what reaches it has been judged: a level it does not hold, a player number or a
// hero id out of range is refused and reported instead.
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
    // What the server sent was refused or cut short; the reason is a sentence for the player
    // (already written to standard error by the registry's guard). Whether the match can go on
    // is the session's to decide: a refused level or hero leaves it without one.
    virtual void ReportFault(const std::string& reason) { (void)reason; }
};
