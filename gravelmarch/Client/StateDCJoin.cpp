/*
 * Lets the player type a server address and follows the attempt to join until it succeeds or the
 * player leaves. Enter makes a fresh session and Exit destroys it; between them Connect, run from
 * an event, checks the text and sends the registration, and Update polls the session until it
 * reports a connection. Failures come from two places, refusal for those found here and the
 * session's own fault, and GetMessage picks the one that DrawLines prints.
 */
#include "gravelmarch/Client/StateDCJoin.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXGUIContext.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Renderer/Renderer.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/StateFactory.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Protocol/DirectConnector.h"
#include "platform/net/Address.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr int kEnter = 13;
const tessel::ColorRGBA kPromptColour(0.0f, 0.0f, 0.0f, 1.0f);
const tessel::ColorRGBA kMessageColour(0.75f, 0.08f, 0.05f, 1.0f);

// Null when the dialog is missing or the control is not an edit box; callers must check.
tessel::DXEditBox* InputBox(tessel::DXDialog* dialog)
{
    return dialog != nullptr ? dynamic_cast<tessel::DXEditBox*>(dialog->GetControl(tessel::GetLuaInt("GUI_DC_INPUT")))
                             : nullptr;
}

}  // namespace

StateDCJoin::StateDCJoin(StateMachine* owner) : MenuState(owner), eventHandler(this)
{
    BindEscape();
}

// Defined here, where DirectConnector is complete; unique_ptr cannot delete a type the header only
// declares.
StateDCJoin::~StateDCJoin() = default;

void StateDCJoin::Enter()
{
    Background().ShowBackground();
    ShowDialog("GUI_DC_DIALOG", eventHandler);
    session = std::make_unique<DirectConnector>();
    session->Init();
    // The state object is reused between visits, so an old refusal would otherwise still show.
    refusal.clear();
    if (tessel::DXEditBox* box = InputBox(FindDialog("GUI_DC_DIALOG"))) {
        const std::string last = tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalString("TEMP_IP");
        box->SetText(last);
        box->SetCaret(static_cast<int>(last.size()));
        box->Press();
    }
}

void StateDCJoin::Update()
{
    DrawLines();
    Background().AnimateBackground();
    // Esc wins over a connection completed in the same frame: the return keeps the lobby from
    // being requested too.
    if (WasEscapePressed()) {
        ChangeTo(kStatePlayerMode);
        return;
    }
    if (session == nullptr)
        return;
    session->Poll();
    if (session->IsConnected())
        ChangeTo(kStateWaiting);
}

void StateDCJoin::Exit()
{
    HideDialog("GUI_DC_DIALOG");
    Background().HideBackground();
    if (session != nullptr) {
        session->Stop();
        session.reset();
    }
}

std::string StateDCJoin::GetMessage() const
{
    // A refusal hides the session's fault until Connect or Enter clears it.
    if (!refusal.empty())
        return refusal;
    return session != nullptr ? session->GetFault() : std::string();
}

std::string StateDCJoin::RefusalOf(const std::string& typed)
{
    return "\"" + typed + "\" is not an IP address: type four numbers from 0 to 255, such as 192.168.0.2.";
}

void StateDCJoin::DrawLines() const
{
    tessel::DXGUIContext* context = tessel::Singleton<tessel::DXDialogManager>::Instance().GetContext();
    if (context == nullptr || context->GetRenderer() == nullptr)
        return;
    context->GetRenderer()->DrawText(kPromptX, kPromptY, kPromptColour, kPrompt);
    int y = kMessageY;
    for (const std::string& line : WrapMessage(GetMessage())) {
        context->GetRenderer()->DrawText(kMessageX, y, kMessageColour, line.c_str());
        y += kMessageLineGap;
    }
}

// Words are split at whitespace, and a run of it becomes one space. The 1 counts the joining
// space: 69 characters plus a word of 2 gives 72 and fits, a word of 3 gives 73 and starts a new
// line.
std::vector<std::string> StateDCJoin::WrapMessage(const std::string& message)
{
    std::vector<std::string> lines;
    std::string line, word;
    std::istringstream words(message);
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > kMessageLineLength) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// True means that text was typed, not that the attempt began: a refused address also returns true,
// so the button still clicks.
bool StateDCJoin::Connect(tessel::DXDialog* dialog)
{
    tessel::DXEditBox* box = InputBox(dialog);
    const std::string typed = box != nullptr ? box->GetText() : std::string();
    if (typed.empty())
        return false;
    refusal.clear();
    std::uint32_t ip = 0;
    if (!platform::net::ParseIpv4Address(typed, ip)) {
        refusal = RefusalOf(typed);
        std::fprintf(stderr, "Connect: %s\n", refusal.c_str());
        return true;
    }
    tessel::ClientConnection* connection = tessel::Singleton<tessel::Network>::Instance().GetClientConnection();
    if (connection == nullptr || session == nullptr) {
        refusal = "The network could not be started, so no server can be joined.";
        return true;
    }
    // From here the address has parsed; it is remembered before any answer, so a server that does
    // not reply is still offered next time.
    connection->SetServerAddress(typed);
    tessel::Singleton<tessel::LuaEnv>::Instance().SetGlobal("TEMP_IP", typed.c_str());
    session->SendRegister();
    return true;
}

void StateDCJoin::OnEvent(tessel::DXControl* sender, int event, int a)
{
    if (event == tessel::EVENT_MOUSE_ENTER) {
        PlayHoverSound();
        return;
    }
    // Enter arrives as character 13, the carriage return, and connects without the click sound.
    if (IsControl(sender, "GUI_DC_INPUT")) {
        if (event == tessel::EVENT_EDIT_KEY && a == kEnter)
            Connect(FindDialog("GUI_DC_DIALOG"));
    } else if (IsControl(sender, "GUI_DC_CONNECT")) {
        if (event == tessel::EVENT_CLICKED && Connect(FindDialog("GUI_DC_DIALOG")))
            PlayClickSound();
    } else if (IsControl(sender, "GUI_DC_BACK")) {
        if (event == tessel::EVENT_CLICKED) {
            ChangeTo(kStatePlayerMode);
            PlayClickSound();
        }
    }
}
