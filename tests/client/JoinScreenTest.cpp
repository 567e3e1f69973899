// The direct-connect screen without a server: what it shows on entry, the addresses it refuses before any
// connect (with the message it shows), an empty box, Esc and Back, and how a long message is cut into lines.
// Connecting to a server, and a server that is not there or is full, are the e2e suite's (they need the
// server port).
#include "ClientFixture.h"

#include "core/GUI/DXDialog.h"
#include "core/GUI/DXEditBox.h"
#include "core/LuaEnv.h"
#include "core/LuaLookup.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "gravelmarch/Client/StateDCJoin.h"
#include "gravelmarch/Protocol/DirectConnector.h"

#include <string>
#include <vector>

namespace clienttest {
namespace {

// Runs the join screen in a started client and reads back what it did. StartJoin writes the first
// state and the last address into the configuration, starts the client and keeps the join state;
// this has to come first in a test. The tests then press keys or click, and compare the screen's
// message, the current state and the Lua globals. Sounds are counted through the Lua table
// "emitted". The line-wrapping tests at the end need no client, since WrapMessage is called as a
// static function.
constexpr int kEscape = 1, kEnter = 0x1C, kLeftButton = 0;
// Where the dialog script puts Connect and Back (128 x 32 at x 300).
constexpr Spot kConnect{364, 386}, kBack{364, 436}, kAway{20, 580};

class JoinScreen : public ClientFixture {
protected:
    // Returns void because the ASSERT_ macros leave the function with a plain return.
    void StartJoin(const std::string& lastAddress = "127.0.0.7")
    {
        // Must come before Start, which runs with this configuration. The address is pasted
        // between single quotes, so it may not hold a quote itself.
        tree.AppendToConfig("initialGameState = 3\nTEMP_IP = '" + lastAddress + "'");
        tree.AddClientScript("zz_SoundLog.lua", kSoundLog);
        ASSERT_TRUE(Start());
        ASSERT_EQ(Current(), StateOf(kStateDCJoin)) << "the multiplayer entry passes on at once";
        join = static_cast<StateDCJoin*>(Current());
        // x 20 is left of both buttons, which begin at x 300, so a later move onto one of them
        // counts as a fresh hover with its own sound.
        MoveTo(kAway);
    }
    // Looks the box up by the ids the Lua scripts define. Gives null if the dialog or the control
    // is missing, or if the control is of another type.
    static tessel::DXEditBox* Box()
    {
        tessel::DXDialog* dialog =
            tessel::Singleton<tessel::DXDialogManager>::Instance().GetDlg(tessel::GetLuaInt("GUI_DC_DIALOG"));
        return dialog != nullptr ? dynamic_cast<tessel::DXEditBox*>(dialog->GetControl(tessel::GetLuaInt("GUI_DC_INPUT")))
                                 : nullptr;
    }
    static int SoundsPlayed()
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        // The length is copied to a global first, because it is read back from C++ by a global's
        // name.
        lua.DoString("emittedCount = #emitted");
        return lua.GetGlobalInt("emittedCount");
    }
    // The id comes back as text, so compare it with std::to_string of a Lua id. Call it after at
    // least one sound: with an empty table, emitted[#emitted] is nil.
    static std::string LastSound()
    {
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        lua.DoString("lastEmitted = emitted[#emitted]");
        return std::to_string(lua.GetGlobalInt("lastEmitted"));
    }

    StateDCJoin* join = nullptr;
};

TEST_F(JoinScreen, ShowsTheLastAddressUsedInTheBoxWhichHasTheFocus)
{
    StartJoin();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->GetText(), "127.0.0.7");
    // The caret stands behind the last of the nine characters of 127.0.0.7.
    EXPECT_EQ(Box()->GetCaret(), 9);
    EXPECT_TRUE(Box()->IsPressed()) << "the player can type at once";
    EXPECT_EQ(join->GetMessage(), "");
}

class RefusedAddress : public JoinScreen, public ::testing::WithParamInterface<const char*> {};

// The expected text comes from RefusalOf with the same address, so this pins that the screen shows
// the refusal, not how it is worded. TEMP_IP must still hold the address StartJoin wrote.
TEST_P(RefusedAddress, IsRefusedWithAMessageBeforeAnyConnect)
{
    StartJoin();
    Box()->SetText(GetParam());
    TapKey(kEnter);
    EXPECT_EQ(join->GetMessage(), StateDCJoin::RefusalOf(GetParam()));
    EXPECT_EQ(Current(), StateOf(kStateDCJoin));
    tessel::ClientConnection* connection = tessel::Singleton<tessel::Network>::Instance().GetClientConnection();
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(connection->GetTcpSocket().IsConnected());
    EXPECT_EQ(join->GetSession()->GetFault(), "") << "nothing was tried";
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalString("TEMP_IP"), "127.0.0.7")
        << "a refused address is not kept";
}

// Four plain decimal numbers up to 255 are wanted: too few, too many, 256 and 999 are refused.
// Spaces at either end are not trimmed, a port or a hexadecimal part is not taken, and a host name
// is not looked up.
INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddress,
                         ::testing::Values("abc", "1.2.3.999", "1.2.3", "256.0.0.1", "127.0.0.1 ", " 127.0.0.1",
                                           "127.0.0.1:28000", "0x7f.0.0.1", "127.0.0.1.5", "server.example"));

TEST_F(JoinScreen, AnEmptyBoxConnectsNothingAndPlaysNoSound)
{
    StartJoin("");
    const int before = SoundsPlayed();
    // Moving and clicking are separate steps here, so that the hover sound is counted before the
    // click and cannot be mistaken for it.
    devices->Motion(kConnect.x, kConnect.y, 0, 0);
    Step();
    const int hovered = SoundsPlayed();
    EXPECT_EQ(hovered, before + 1) << "the hover sound";
    Click(kLeftButton);
    EXPECT_EQ(SoundsPlayed(), hovered) << "no click sound";
    EXPECT_EQ(join->GetMessage(), "");
    EXPECT_EQ(Current(), StateOf(kStateDCJoin));
}

TEST_F(JoinScreen, ConnectWithARefusedAddressPlaysTheClickAndSaysWhy)
{
    StartJoin("not an address");
    ClickAt(kConnect);
    // The last sound is compared rather than a count, since moving onto the button may play the
    // hover sound first.
    EXPECT_EQ(LastSound(), std::to_string(tessel::GetLuaInt("HUD_BUTTONCLICK")));
    EXPECT_EQ(join->GetMessage(), StateDCJoin::RefusalOf("not an address"));
}

TEST_F(JoinScreen, EscapeAndBackReturnToThePlayerModeScreen)
{
    StartJoin();
    TapKey(kEscape);
    EXPECT_EQ(Current(), StateOf(kStatePlayerMode));
    // The state object outlives its screen, so join can still be asked after the screen has been
    // left.
    EXPECT_EQ(join->GetSession(), nullptr) << "the session ends with the screen";
    app->GetStateMachine().ChangeState(StateOf(kStateDCJoin));
    ClickAt(kBack);
    EXPECT_EQ(Current(), StateOf(kStatePlayerMode));
}

struct WrapCase {
    std::string message;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrapCase.
void PrintTo(const WrapCase& wrap, std::ostream* out) { *out << '"' << wrap.message << '"'; }

class MessageLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MessageLines, AreCutAtSpaces)
{
    EXPECT_EQ(StateDCJoin::WrapMessage(GetParam().message), GetParam().lines);
}

const std::string kLong(80, 'x');

// An empty message gives no lines at all, not one empty line. The first line of the long message
// has 70 characters, and " player" would make it 77, so that word moves down and the space at the
// cut is dropped. The word of 80 letters has no space to cut at and stays whole on a line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageLines,
    ::testing::Values(WrapCase{"", {}}, WrapCase{"No server answered.", {"No server answered."}},
                      WrapCase{"The server at 127.0.0.1:28000 closed the connection before taking this player in; it "
                               "may be full.",
                               {"The server at 127.0.0.1:28000 closed the connection before taking this",
                                "player in; it may be full."}},
                      WrapCase{"a " + kLong + " b", {"a", kLong, "b"}}));

}  // namespace
}  // namespace clienttest
