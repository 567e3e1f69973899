/*
 * Lists the servers a browser session finds and joins the one selected. Enter opens the network if
 * needed and starts the session; Update polls it, refills the list box when there are new servers
 * and leaves for the lobby once joined; Exit stops and destroys it. Join and Refresh only pass
 * requests to the session, and the results are picked up by Update.
 */
#include "gravelmarch/Client/StateLanJoin.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXGUIContext.h"
#include "core/GUI/DXListBox.h"
#include "core/GUI/DXListItem.h"
#include "core/LuaLookup.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Renderer/Renderer.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Client/StateMultiPlayer.h"
#include "gravelmarch/Protocol/ServerBrowser.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kMessageX = 200, kMessageY = 470;
const tessel::ColorRGBA kMessageColour(0.75f, 0.08f, 0.05f, 1.0f);

// Looked up anew on each use; null if the dialog is missing or the control is not a list box.
tessel::DXListBox* ServerList()
{
    tessel::DXDialog* dialog = MenuState::FindDialog("GUI_SERVERLIST_DIALOG");
    return dialog != nullptr ? dynamic_cast<tessel::DXListBox*>(dialog->GetControl(tessel::GetLuaInt("GUI_SERVERLIST_LIST")))
                             : nullptr;
}

}  // namespace

StateLanJoin::StateLanJoin(StateMachine* owner) : MenuState(owner), eventHandler(this) {}

// Out of line because the header only declares ServerBrowser, and deleting it needs the full type.
StateLanJoin::~StateLanJoin() = default;

void StateLanJoin::Enter()
{
    ShowDialog("GUI_SERVERLIST_DIALOG", eventHandler);
    // Reached as the first state, before any menu could start the network.
    tessel::ClientConnection* connection = tessel::Singleton<tessel::Network>::Instance().GetClientConnection();
    // A connection object can exist without being open, so both are tested. The result of the
    // start is not used: the screen opens even without a connection.
    if (connection == nullptr || !connection->IsCreated())
        StateMultiPlayer::StartNetwork();
    // Made after the network start, so Init runs with the connection already open if it could be.
    session = std::make_unique<ServerBrowser>();
    session->Init();
    Background().ShowBackground();
}

void StateLanJoin::Update()
{
    if (session != nullptr) {
        session->Poll();
        // The list is rebuilt whole, with positions 0, 1, 2 as item ids. A row's text is what Join
        // later hands to the session, so it must stay the plain server name.
        if (session->HasNewServers()) {
            if (tessel::DXListBox* list = ServerList()) {
                list->Clear();
                const std::vector<std::string> names = session->GetServerNames();
                for (std::size_t i = 0; i < names.size(); ++i)
                    list->AddItem(static_cast<int>(i), names[i]);
                std::fprintf(stderr, "Server list: %zu %s listed\n", names.size(), names.size() == 1 ? "server" : "servers");
            }
        }
        if (session->IsJoined()) {
            ChangeTo(kStateWaiting);
            return;
        }
    }
    DrawMessage();
    Background().AnimateBackground();
}

void StateLanJoin::Exit()
{
    HideDialog("GUI_SERVERLIST_DIALOG");
    if (session != nullptr) {
        session->Stop();
        session.reset();
    }
    Background().HideBackground();
}

// Drawn again each frame while the session has a fault, so the text goes when the fault does.
void StateLanJoin::DrawMessage() const
{
    tessel::DXGUIContext* context = tessel::Singleton<tessel::DXDialogManager>::Instance().GetContext();
    if (session == nullptr || session->GetFault().empty() || context == nullptr || context->GetRenderer() == nullptr)
        return;
    context->GetRenderer()->DrawText(kMessageX, kMessageY, kMessageColour, session->GetFault().c_str());
}

// Uses the first selected row; with none selected the click does nothing and makes no sound.
void StateLanJoin::Join()
{
    tessel::DXListBox* list = ServerList();
    if (list == nullptr || session == nullptr)
        return;
    const std::vector<tessel::DXListItem*> selected = list->GetSelectedItems();
    if (selected.empty())
        return;
    session->Join(selected.front()->GetText());
    PlayClickSound();
}

void StateLanJoin::OnEvent(tessel::DXControl* sender, int event)
{
    if (!HoverOrClick(event))
        return;
    if (IsControl(sender, "GUI_SERVERLIST_JOIN")) {
        Join();
    } else if (IsControl(sender, "GUI_SERVERLIST_REFRESH")) {
        if (session != nullptr)
            session->RequestServerList();
        PlayClickSound();
    } else if (IsControl(sender, "GUI_SERVERLIST_BACK")) {
        ChangeTo(kStateMultiPlayer);
        PlayClickSound();
    }
}
