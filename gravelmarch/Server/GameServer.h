#pragma once
// The server's session for one match: it loads the level the lobby chose, spawns the level's
// objects for the players' factions, runs the authoritative world tick, keeps the match's message
// handler going, and decides when the match is over.
//
//   GameServer game;                 // the network's server connection holds the players
//   game.SetScene(scene); game.SetLevelFile(file); game.SetPlayers(players);
//   game.Init();                     // a level that cannot be loaded ends the match at once
//   game.GetTimer().Reset();         // the first tick does not count the loading
//   each frame: if (!game.Poll()) game.DropLostClients();
//               game.Tick(seconds since the last tick);
//               if (game.IsOver()) ... back to the lobby
//   game.Stop();                     // every peer is closed: the next lobby starts empty
//
// The match is over when one of two players is lost (the other is told it won), or when no player
// is connected any more. Nobody can join a running match: a connection that arrives is closed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Network/NetSession.h"
#include "core/Renderer/Environment.h"
#include "core/Timer.h"

namespace tessel {
class Scene;
}

class GameServer : public tessel::NetSession {
public:
    GameServer();
    ~GameServer() override;

    // A null scene leaves the scene as it is.
    void SetScene(tessel::Scene* scene);
    tessel::Scene* GetScene() const { return m_scene; }
    void SetLatency(float latency) { m_latency = latency; }
    float GetLatency() const { return m_latency; }
    void SetLevelFile(const std::string& file) { m_levelFile = file; }
    std::string GetLevelFile() const { return m_levelFile; }
    // Player number (-1 for the lobby's free slots) to faction (0 robots, 1 zombies).
    void SetPlayers(const std::map<int, int>& players) { m_players = players; }
    const std::map<int, int>& GetPlayers() const { return m_players; }

    // Takes the network's server connection, makes the match's handler and loads the level; a
    // level that does not load is reported and the match is over before it began.
    void Init() override;
    // The first half of Init: the connection and the match's handler (tests that place their own
    // objects start here).
    void InitSession();
    // The handler goes, every peer is closed, the level is unloaded and the world emptied.
    void Stop() override;
    // Closes connections that try to join, then receives and dispatches what the players sent.
    bool Poll() override;

    // Loads the level file into a fresh environment of the scene and spawns its objects; false
    // (nothing spawned) without a scene or when the level does not load.
    bool LoadLevel();
    // The world's objects from the level's object map, in map order (so ids follow it).
    void SpawnLevelObjects();
    // The world emptied, then the objects of the map's entries: entries without flag or owner
    // and codes outside 'F'..'M' spawn nothing; owner 255 is neutral, any other owner is the
    // player one below it, playing its faction from the players map (a player missing there is
    // entered with the first faction).
    void SpawnObjects(const std::vector<tessel::Environment::ObjectMapEntry>& map);
    // The world's step of one frame; with no player connected the match is over.
    void Tick(float dt);

    // The object id of the player's hero, -1 when it has none.
    int GetHeroId(std::int8_t player) const;
    // Every lost peer: OnClientLost, then its slot freed.
    void DropLostClients();
    // The peer leaves; when one player is left, it has won and the match is over.
    void OnClientLost(std::int8_t peer);
    bool IsOver() const { return m_over; }

    // What the match state reads and resets to get each tick's dt.
    tessel::Timer& GetTimer() { return m_timer; }
    tessel::Environment* GetEnvironment() const { return m_environment.get(); }

    // The type a map code stands for in a faction, or -1 for a code that spawns nothing.
    static int TypeOfCode(int code, int faction);

private:
    void UnloadLevel();
    // Tells the snapshot builder when the number of players changed since the last look.
    void NoticePlayerCount();

    tessel::Scene* m_scene = nullptr;
    std::unique_ptr<tessel::Environment> m_environment;
    float m_latency = 0.0f;
    tessel::Timer m_timer;
    bool m_over = false;
    std::string m_levelFile;
    std::map<int, int> m_players;
    int m_playerCount = -1;
};
