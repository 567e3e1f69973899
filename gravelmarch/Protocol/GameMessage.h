#pragma once
// A client kind that acts on the client's in-game session (null until its registry gives it one;
// without it the kind does nothing on receipt).
#include <string>
#include <utility>

#include "gravelmarch/Protocol/ClientMessage.h"
#include "gravelmarch/Protocol/GameSink.h"

class GameMessage : public ClientMessage {
public:
    GameMessage(std::string idGlobal, GameSink* game) : ClientMessage(std::move(idGlobal)), m_game(game) {}
    GameSink* GetGame() const { return m_game; }
    void SetGame(GameSink* game) { m_game = game; }

private:
    GameSink* m_game;
};
