/*
 * Opens the client's network connection and moves straight on to the direct-connect screen.
 * StartNetwork needs no state object, and StateLanJoin calls it too when it finds no open
 * connection; Update undoes its work when the player backs out with Esc.
 */
#include "gravelmarch/Client/StateMultiPlayer.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"

#include <cstdio>

namespace {

tessel::Network& TheNetwork()
{
    return tessel::Singleton<tessel::Network>::Instance();
}

}  // namespace

StateMultiPlayer::StateMultiPlayer(StateMachine* owner) : MenuState(owner)
{
    BindEscape();
}

void StateMultiPlayer::Enter()
{
    Background().ShowBackground();
    // The join screen comes next either way; it finds no usable connection and says so when it tries one.
    StartNetwork();
    ChangeTo(kStateDCJoin);
}

// On failure nothing is undone: the network layer stays started and the connection object, if
// there is one, stays in place.
bool StateMultiPlayer::StartNetwork()
{
    tessel::Network& network = TheNetwork();
    network.Init();
    network.CreateClientConnection();
    tessel::ClientConnection* connection = network.GetClientConnection();
    if (connection == nullptr || !connection->Create(kConnectionName)) {
        std::fprintf(stderr, "Client: the network connection could not be opened\n");
        return false;
    }
    return true;
}

void StateMultiPlayer::Update()
{
    if (WasEscapePressed()) {
        ChangeTo(kStatePlayerMode);
        // The connection goes first, then the network layer it was created through.
        TheNetwork().DestroyClientConnection();
        TheNetwork().Shutdown();
    }
    Background().AnimateBackground();
}

void StateMultiPlayer::Exit()
{
    Background().HideBackground();
    HideDialog("GUI_MP_DIALOG");
    HideDialog("GUI_MP_FLORISH_DIALOG");
}
