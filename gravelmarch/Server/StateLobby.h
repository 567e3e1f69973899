#pragma once
// The server between matches: it runs a fresh LobbyServer (fresh slots, the level and faction
// lists read again) from its Enter until the players start a match, then hands the chosen level
// and the players to the match state and changes to it. While it runs, the lobby answers clients
// that look for servers on the local network.
#include <map>
#include <memory>
#include <vector>

#include "gravelmarch/States/State.h"

class LobbyServer;
struct LobbyPlayer;

class StateLobby : public State {
public:
    explicit StateLobby(StateMachine* owner);
    ~StateLobby() override;

    void Enter() override;
    // Polls the lobby (freeing the slots of lost clients) and starts the match once it is started.
    void Update() override;
    // The hand-over: the chosen level's file and the players map go to the match state, and the
    // lobby ends; the clients' connections stay open into the match.
    void Exit() override;
    // Ends the lobby without a hand-over (the program is shutting down).
    void Discard();

    LobbyServer* GetLobby() const { return lobby.get(); }

    // Client id (-1 for a free slot) to faction, in slot order: free slots all land on -1, the
    // last one winning.
    static std::map<int, int> PlayersFromSlots(const std::vector<LobbyPlayer>& slots);

private:
    std::unique_ptr<LobbyServer> lobby;
};
