#pragma once
// The server during a match: from its Enter a fresh GameServer runs the level and the players the
// lobby handed over, polled and ticked once a frame, until the match is over; then the server goes
// back to the lobby.
#include <map>
#include <memory>
#include <string>

#include "gravelmarch/States/State.h"

class GameServer;

namespace tessel {
class Scene;
}

class StateGame : public State {
public:
    explicit StateGame(StateMachine* owner);
    ~StateGame() override;

    // Makes the game server and loads the level; the first tick's time starts once it is loaded.
    void Enter() override;
    // Poll (dropping lost clients), tick with the time since the last tick, and back to the
    // lobby once the match is over.
    void Update() override;
    // Stops the game server: every peer is closed.
    void Exit() override;
    // The same without changing state (the program is shutting down).
    void Discard();

    // A null scene leaves the scene as it is.
    void SetScene(tessel::Scene* scene);
    tessel::Scene* GetScene() const { return scene; }
    void SetLevelFile(const std::string& file) { levelFile = file; }
    const std::string& GetLevelFile() const { return levelFile; }
    void SetPlayers(const std::map<int, int>& map) { players = map; }
    const std::map<int, int>& GetPlayers() const { return players; }
    GameServer* GetGameServer() const { return game.get(); }

private:
    tessel::Scene* scene = nullptr;
    std::unique_ptr<GameServer> game;
    std::string levelFile;
    std::map<int, int> players;
};
