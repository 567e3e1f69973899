#pragma once
// The in-game session's registry: every order kind and its "SV_" twin, the match's start and end,
// the hero assignment and the game-state update. The kinds that act on the session reach it
// through a CheckedGameSink, so nothing the server says about the match is acted on unjudged.
// Once filled, the registry is where the client world's orders go (it registers itself with
// EventManager); Shutdown takes it back out before the kinds go.
#include <memory>

#include "gravelmarch/Protocol/CheckedGameSink.h"
#include "gravelmarch/Protocol/ClientMessageHandler.h"

class GameSink;
class MessageHandlerSink;

class GameMessageHandler : public ClientMessageHandler {
public:
    explicit GameMessageHandler(tessel::ClientConnection* connection);
    ~GameMessageHandler() override;

    void Init(GameSink* game);
    void Shutdown() override;

    // The guard the kinds were given (null before Init).
    CheckedGameSink* GetCheckedGame() const { return m_checked.get(); }

private:
    std::unique_ptr<CheckedGameSink> m_checked;
    std::unique_ptr<MessageHandlerSink> m_worldSink;
};
