// The real Client joining the real Server, each client in its window on an X server of its own and driven with
// xdotool as a player would: an address that does not parse, a server that is not there and a full server
// each leave the client on the join screen with its message; two players join by the typed address, rename
// themselves, one takes the other faction, the host picks a level, both get ready, the host starts, and the
// server starts the match on that level while both clients leave the lobby for the match. What the clients
// and the server say goes to files of the test; the server list finds the server on the loopback broadcast
// address and joins it; the screens checked are written to build/test-output/<test>/.
#include "ChildProcess.h"
#include "ClientWindowDriver.h"
#include "PrivateDisplay.h"
#include "XDisplay.h"
#include "server_match/ServerRun.h"
#include "support/ClientRunTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using e2e::ChildProcess;
using e2e::Picture;
using std::chrono::milliseconds;

constexpr milliseconds kStartLimit{20000};
constexpr milliseconds kStepLimit{10000};
// A match start loads the level in the server; on a busy machine that takes a while.
constexpr milliseconds kMatchLimit{30000};

// Where the dialog scripts put what is clicked: the lobby's rows 60 apart from y 170, their ready boxes
// (32 x 32 at x 610), the name box over the own name (220 x 32 at x 120), the faction and level lists (their
// arrows at the right end of the box, their rows below it), Start.
constexpr int kRowTop = 170, kRowGap = 60;
constexpr int kReadyX = 626, kNameX = 200;
constexpr int kFactionArrowX = 380 + 180 + 16, kLevelArrowX = 380 + 220 + 16, kLevelTop = 316;
constexpr int kListRowX = 450, kBoxHeight = 32, kListRowHeight = 18;  // a row is one line of the 18-pixel font
// The middle of a list's second row, below its box.
constexpr int SecondRow(int boxTop) { return boxTop + kBoxHeight + kListRowHeight + kListRowHeight / 2; }
constexpr int kStartX = 240 + 64, kStartY = 480 + 16;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitUntil(const std::function<bool()>& done, milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (done())
            return true;
        std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return done();
}

// One player's machine: an X server, a run tree and the Client in its window, its output in a file.
class Player {
public:
    explicit Player(const std::string& name) : tree("e2e-join-" + name), name(name) {}

    ~Player()
    {
        if (client && client->Started())
            client->Signal(SIGTERM);
    }

    void Start(const std::string& config)
    {
        ASSERT_TRUE(display.IsRunning()) << "Xvfb (package xvfb) did not start";
        // Straight to the multiplayer entry, which starts the network and shows the join screen.
        tree.AppendToConfig("startFullscreen = false\ninitialGameState = 3\nTEMP_IP = ''\n" + config);
        Launch();
    }
    // The program started again in the same tree, after it ended.
    void Restart() { Launch(); }
    void Launch()
    {
        x = std::make_unique<e2e::XDisplay>(display.Name());
        ASSERT_TRUE(x->IsOpen());
        output = (tree.ClientFolder() / "client-output.txt").string();
        client = std::make_unique<ChildProcess>(std::vector<std::string>{tree.ClientProgram()},
                                                std::vector<std::string>{"SDL_VIDEODRIVER"},
                                                std::vector<std::string>{"DISPLAY=" + display.Name(),
                                                                         "ALSOFT_DRIVERS=null", "XDG_CONFIG_HOME=" + UserConfig()},
                                                output);
        ASSERT_TRUE(client->Started());
        window = x->WaitForWindow("Gravelmarch Client", client->Pid(), kStartLimit);
        ASSERT_NE(window.id, 0u) << name << ": no window titled \"Gravelmarch Client\" appeared";
        driver = e2e::ClientWindowDriver(display.Name(), window.id);
    }
    // The join screen's black prompt is on the window's picture (its address box has the focus from then on).
    bool ShowsJoinScreen() const
    {
        const Picture picture = x->Capture(window.id);
        int black = 0;
        for (int py = 205; py < 240; ++py)
            for (int px = 300; px < 540; ++px) {
                const uint32_t c = picture.At(px, py);
                black += ((c >> 16) & 0xFF) <= 3 && ((c >> 8) & 0xFF) <= 3 && (c & 0xFF) <= 3 ? 1 : 0;
            }
        return black > 100;
    }
    void WaitForJoinScreen() const
    {
        ASSERT_TRUE(WaitUntil([this] { return ShowsJoinScreen(); }, kStartLimit)) << name << ": no join screen";
        // A new window may not take the first keys sent to it at once.
        std::this_thread::sleep_for(milliseconds(1000));
    }

    std::string Output() const { return ReadText(output); }
    // The player's configuration folder, of the test's own.
    std::string UserConfig() const { return (tree.ClientFolder().parent_path().parent_path() / "user-config").string(); }
    bool WaitForOutput(const std::string& text, milliseconds limit = kStepLimit) const
    {
        return WaitUntil([&] { return Output().find(text) != std::string::npos; }, limit);
    }

    void Key(const std::string& key) const { driver.Key(key); }
    void Type(const std::string& text) const { driver.Type(text, 300); }
    // Backspace held long enough to empty a box of any name the test uses (it repeats every 0.1 s).
    void EmptyBox() const { driver.Key("BackSpace", milliseconds(2500)); }
    void ClickAt(int px, int py) const
    {
        driver.ClickAt(px, py);
        std::this_thread::sleep_for(milliseconds(100));
    }
    void Screenshot(const std::string& picture) const { driver.Screenshot(picture); }
    // The client's picture shows red text (a message of the join screen) in the rows below the prompt.
    bool ShowsMessage() const
    {
        const Picture picture = x->Capture(window.id);
        for (int py = 230; py < 300; ++py)
            for (int px = 40; px < 800; ++px) {
                const uint32_t c = picture.At(px, py);
                if (((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60)
                    return true;
            }
        return false;
    }
    void Connect(const std::string& address) const
    {
        Type(address);
        Key("Return");
    }
    bool Running() { return !client->WaitForExit(milliseconds(0)).has_value(); }
    // Closes the window as a window manager would; the program's exit status.
    std::optional<int> Close()
    {
        x->RequestClose(window.id);
        return client->WaitForExit(kStepLimit);
    }

    testsupport::ClientRunTree tree;
    std::string name;
    e2e::PrivateDisplay display{1024, 768, kStartLimit};
    std::unique_ptr<e2e::XDisplay> x;
    std::unique_ptr<ChildProcess> client;
    e2e::WindowInfo window;
    e2e::ClientWindowDriver driver;
    std::string output;
};

class ClientJoin : public ::testing::Test {
protected:
    void StartServer()
    {
        server = std::make_unique<servertest::ServerRun>(serverTree);
        ASSERT_TRUE(server->WaitUntilListening(kStartLimit)) << "the Server never listened:\n" << server->Output();
    }
    void TearDown() override
    {
        if (server)
            server->Terminate(kStepLimit);
    }

    servertest::RunTreeCopy serverTree;
    std::unique_ptr<servertest::ServerRun> server;
};

TEST_F(ClientJoin, AWrongAddressAndAServerThatIsNotThereEachSaySoAndStayOnTheJoinScreen)
{
    ASSERT_FALSE(servertest::IsServerPortListening()) << "a server of another test is listening";
    Player player("failures");
    player.Start("");
    player.WaitForJoinScreen();
    player.Connect("300.1.2.3");
    EXPECT_TRUE(player.WaitForOutput("\"300.1.2.3\" is not an IP address")) << player.Output();
    EXPECT_TRUE(WaitUntil([&] { return player.ShowsMessage(); }, kStepLimit)) << "the message on the screen";
    player.Screenshot("wrong-address");
    player.EmptyBox();
    player.Connect("127.0.0.1");
    EXPECT_TRUE(player.WaitForOutput("No server answered at 127.0.0.1:28000")) << player.Output();
    EXPECT_TRUE(player.ShowsMessage());
    player.Screenshot("no-server");
    EXPECT_TRUE(player.Running());
    EXPECT_EQ(player.Output().find("Lobby: joined"), std::string::npos) << "still on the join screen";
    EXPECT_EQ(player.Close(), std::optional<int>(0)) << "closed on the join screen\n" << player.Output();
}

TEST_F(ClientJoin, TwoPlayersJoinChooseGetReadyAndTheHostStartsTheMatchOnTheLevelChosen)
{
    StartServer();
    Player host("host"), guest("guest");
    host.Start("");
    guest.Start("");
    host.WaitForJoinScreen();
    guest.WaitForJoinScreen();

    host.Connect("127.0.0.1");
    ASSERT_TRUE(host.WaitForOutput("Lobby: joined as player 0")) << host.Output();
    guest.Connect("127.0.0.1");
    ASSERT_TRUE(guest.WaitForOutput("Lobby: joined as player 1")) << guest.Output();

    {
        // A third player finds the server full and stays on the join screen with the message.
        Player third("third");
        third.Start("");
        third.WaitForJoinScreen();
        third.Connect("127.0.0.1");
        EXPECT_TRUE(third.WaitForOutput("it may be full")) << third.Output();
        EXPECT_TRUE(WaitUntil([&] { return third.ShowsMessage(); }, kStepLimit));
        third.Screenshot("full-server");
        EXPECT_EQ(third.Output().find("Lobby: joined"), std::string::npos);
        EXPECT_EQ(third.Close(), std::optional<int>(0)) << "closed on the join screen";
    }

    // Each renames themself in the name box over their own row; Enter sends the name.
    host.ClickAt(kNameX, kRowTop + kBoxHeight / 2);
    host.EmptyBox();
    host.Type("Ada");
    host.Key("Return");
    guest.ClickAt(kNameX, kRowTop + kRowGap + kBoxHeight / 2);
    guest.EmptyBox();
    guest.Type("Bo");
    guest.Key("Return");
    EXPECT_TRUE(host.WaitForOutput("\"Ada\" ROBOTS not ready; \"Bo\" ROBOTS not ready")) << host.Output();

    // The guest takes the second faction from the list over their row.
    const int guestRow = kRowTop + kRowGap;
    guest.ClickAt(kFactionArrowX, guestRow + kBoxHeight / 2);
    guest.Screenshot("guest-faction-list");
    guest.ClickAt(kListRowX, SecondRow(guestRow));
    EXPECT_TRUE(guest.WaitForOutput("\"Bo\" ZOMBIES")) << guest.Output();

    // The host picks the second level.
    host.ClickAt(kLevelArrowX, kLevelTop + kBoxHeight / 2);
    host.Screenshot("host-level-list");
    host.ClickAt(kListRowX, SecondRow(kLevelTop));
    EXPECT_TRUE(guest.WaitForOutput("level \"Rustmire Delta\"")) << guest.Output();

    host.ClickAt(kReadyX, kRowTop + 10);
    guest.ClickAt(kReadyX, guestRow + 10);
    EXPECT_TRUE(host.WaitForOutput("\"Ada\" ROBOTS ready; \"Bo\" ZOMBIES ready")) << host.Output();
    EXPECT_TRUE(guest.WaitForOutput("\"Ada\" ROBOTS ready; \"Bo\" ZOMBIES ready")) << guest.Output();
    host.Screenshot("host-lobby");
    guest.Screenshot("guest-lobby");

    host.ClickAt(kStartX, kStartY);
    EXPECT_TRUE(host.WaitForOutput("Lobby: the server started the match", kMatchLimit)) << host.Output();
    EXPECT_TRUE(guest.WaitForOutput("Lobby: the server started the match", kMatchLimit)) << guest.Output();
    EXPECT_TRUE(WaitUntil([&] { return server->Output().find("Match: the level \"RustmireDelta") != std::string::npos; },
                          kMatchLimit))
        << server->Output();
    // The match screen is still to come: the client says so when it enters it.
    EXPECT_TRUE(host.WaitForOutput("The match cannot be opened")) << host.Output();
    EXPECT_TRUE(guest.WaitForOutput("The match cannot be opened")) << guest.Output();
}

TEST_F(ClientJoin, EscapeInTheLobbyLeavesItForTheJoinScreenAndFreesTheSlot)
{
    StartServer();
    Player host("stays"), guest("leaves");
    host.Start("");
    guest.Start("");
    host.WaitForJoinScreen();
    guest.WaitForJoinScreen();
    host.Connect("127.0.0.1");
    ASSERT_TRUE(host.WaitForOutput("Lobby: joined as player 0")) << host.Output();
    guest.Connect("127.0.0.1");
    ASSERT_TRUE(guest.WaitForOutput("Lobby: joined as player 1")) << guest.Output();
    ASSERT_TRUE(host.WaitForOutput("\"Player\" ROBOTS not ready; \"Player\" ROBOTS not ready")) << host.Output();
    guest.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return guest.ShowsJoinScreen(); }, kStepLimit)) << "back on the join screen";
    guest.Screenshot("join-screen-again");
    EXPECT_TRUE(host.WaitForOutput("\"Player\" ROBOTS not ready; \"Empty\"")) << host.Output();
    host.Screenshot("lobby-with-a-free-slot");
}

TEST_F(ClientJoin, TheServerListFindsTheServerOnTheLocalNetworkAndJoinsItsLobby)
{
    StartServer();
    Player player("list");
    // The server list as the first screen, its request on the loopback broadcast address.
    player.Start("initialGameState = 6\nserverBrowserAddress = '127.255.255.255'");
    // The first row of the list (400 x 280 at 200, 180) once the server has answered, then Join.
    ASSERT_TRUE(player.WaitForOutput("Server list: 1 server listed")) << player.Output();
    std::this_thread::sleep_for(milliseconds(200));
    player.Screenshot("server-list");
    player.ClickAt(300, 180 + 17);
    player.ClickAt(200 + 64, 500 + 16);
    EXPECT_TRUE(player.WaitForOutput("Lobby: joined as player 0")) << player.Output();
}

// The options screen of the real Client: a key rebound with the mouse and keyboard is written to the key-binding
// file when the screen is left, and the next start reads it back (its options screen writes what it read); a
// damaged file is said and replaced by the defaults.
class KeyBindingsAcrossStarts : public ::testing::Test {
protected:
    static std::string FileOf(const Player& player) { return ReadText((player.tree.ClientFolder() / "KeyBinds.lua").string()); }
};

constexpr int kForwardBoxX = 500, kForwardBoxY = 300 + 16;

TEST_F(KeyBindingsAcrossStarts, ARebindingIsWrittenAndTheNextStartReadsItBack)
{
    Player player("rebinding");
    const std::string config = "initialGameState = 10";
    player.Start(config);
    std::this_thread::sleep_for(milliseconds(1500));
    player.ClickAt(kForwardBoxX, kForwardBoxY);
    player.Key("q");
    player.Screenshot("rebound");
    player.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return FileOf(player).find("keyBinds = { 16, 31, 30, 32, 3 }") != std::string::npos; },
                          kStepLimit))
        << FileOf(player) << player.Output();
    EXPECT_EQ(player.Close(), std::optional<int>(0));

    // The next start: the options screen left at once writes back what it read.
    std::ofstream(player.tree.ClientFolder() / "KeyBinds.lua", std::ios::app) << "-- read back\n";
    player.Restart();
    std::this_thread::sleep_for(milliseconds(1500));
    player.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return FileOf(player).find("-- read back") == std::string::npos; }, kStepLimit))
        << "written again when the screen was left";
    EXPECT_NE(FileOf(player).find("keyBinds = { 16, 31, 30, 32, 3 }"), std::string::npos) << FileOf(player);
    EXPECT_EQ(player.Output().find("were not read"), std::string::npos) << player.Output();
}

TEST_F(KeyBindingsAcrossStarts, ADamagedFileIsSaidAndTheDefaultsTakeItsPlace)
{
    Player player("damaged-bindings");
    std::ofstream(player.tree.ClientFolder() / "KeyBinds.lua") << "keyBinds = { 16, 31, 30 \n";
    player.Start("initialGameState = 10");
    EXPECT_TRUE(player.WaitForOutput("the default bindings are used")) << player.Output();
    std::this_thread::sleep_for(milliseconds(1000));
    player.Screenshot("defaults");
    player.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return FileOf(player).find("keyBinds = { 17, 31, 30, 32, 3 }") != std::string::npos; },
                          kStepLimit))
        << FileOf(player);
    EXPECT_EQ(player.Close(), std::optional<int>(0));
}

}  // namespace
