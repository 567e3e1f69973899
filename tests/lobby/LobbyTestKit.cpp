/*
 * Drives a lobby server and its test clients through real loopback sockets, without threads of its
 * own. A client call sends a message through its handler or straight to its socket; Pump then
 * polls the lobby and each client in turn, and dispatched replies change the client's public
 * fields, which tests wait on. The Lua state and the network are singletons shared by the tests,
 * while the folder tree, server connection and clients belong to one test. The id scripts must
 * have run before a message is looked up by name, and the lists must be in place before the lobby
 * starts.
 */
#include "LobbyTestKit.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/LuaEnv.h"
#include "core/Network/Network.h"
#include "core/Singleton.h"
#include "gravelmarch/Protocol/ClChangeName.h"
#include "gravelmarch/Protocol/ClCheckReady.h"
#include "gravelmarch/Protocol/ClDisconnect.h"
#include "gravelmarch/Protocol/ClRegister.h"
#include "gravelmarch/Protocol/ClSelectFaction.h"
#include "gravelmarch/Protocol/ClSelectMap.h"
#include "gravelmarch/Protocol/ClStartGame.h"
#include "gravelmarch/Protocol/ClientMessage.h"
#include "gravelmarch/Protocol/MessageIds.h"
#include "gravelmarch/Protocol/SvConnect.h"
#include "gravelmarch/Protocol/SvInitializeLobby.h"
#include "gravelmarch/Protocol/SvLobbyState.h"
#include "tests/support/CloseLuaAtExit.h"
#include "tests/support/ReceiveAndDispatch.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WireFrame.h"

namespace lobbytest {

namespace fs = std::filesystem;
namespace pn = platform::net;

namespace {

tessel::LuaEnv& Lua()
{
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    if (!lua.IsInitialised())
        lua.Init();
    return lua;
}

tessel::Network& TheNetwork()
{
    return tessel::Singleton<tessel::Network>::Instance();
}

const fs::path kContent = fs::path(GM_SOURCE_DIR) / "content";

// No client kind sends or receives chat, so the test client records chat lines itself.
class ChatLines : public ClientMessage {
public:
    // The vector is borrowed: it belongs to the client whose handler holds this kind.
    explicit ChatLines(std::vector<std::string>* lines) : ClientMessage("CL_CHAT"), m_lines(lines) {}
    bool Execute(tessel::Packet& received) override
    {
        // The lobby's line starts with the text itself, as in "<Bob> hello", unlike the frame Chat
        // sends, which has the client id byte first.
        m_lines->push_back(received.ReadString());
        return true;
    }

private:
    std::vector<std::string>* m_lines;
};

// The constant exists for its initializer, which registers the environment before the tests run.
// GoogleTest takes ownership of the object.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

}  // namespace

Bytes Fields(const std::function<void(tessel::PacketBuffer&)>& write)
{
    return testsupport::Fields(write);
}

void LoadContentIds()
{
    // Set only after both scripts succeed, so after a failure the next call runs them again.
    static bool loaded = false;
    if (loaded)
        return;
    ASSERT_EQ(Lua().DoFile((kContent / "Bin/Scripts/Enumerations.lua").string()), 0);
    ASSERT_EQ(Lua().DoFile((kContent / "Bin/Scripts/MessageIds.lua").string()), 0);
    loaded = true;
}

ServerTree::ServerTree()
{
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/gm-lobby-XXXXXX";
    m_root = mkdtemp(pattern);
    fs::create_directories(ServerFolder() / "Scripts");
    fs::create_directories(m_root / "Media" / "Levels");
}

ServerTree::~ServerTree()
{
    // The working directory must leave the tree before the tree is removed. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    if (m_entered)
        fs::current_path(m_previous);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void ServerTree::UseContentLists()
{
    fs::copy_file(kContent / "Bin/Server/Scripts/FactionList.lua", ServerFolder() / "Scripts/FactionList.lua",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(kContent / "Media/Levels/LevelList.lua", m_root / "Media/Levels/LevelList.lua",
                  fs::copy_options::overwrite_existing);
    // Paths start at R/Bin/Server, so "../../Media/Levels" ends up in R/Media/Levels, which the
    // constructor created.
    Write("../../Media/Levels/AshenCrossing.lua", "Level_Name = \"Ashen Crossing\"\nNumber_of_Players = 2\n");
    Write("../../Media/Levels/RustmireDelta.lua", "Level_Name = \"Rustmire Delta\"\nNumber_of_Players = 2\n");
}

void ServerTree::Write(const std::string& relativeToServer, const std::string& text) const
{
    std::ofstream(ServerFolder() / relativeToServer) << text;
}

void ServerTree::Enter()
{
    // Only the first call saves the old directory; a second would otherwise save the server folder
    // itself and the destructor would return there.
    if (!m_entered)
        m_previous = fs::current_path();
    fs::current_path(ServerFolder());
    m_entered = true;
}

TestClient::TestClient(pn::Address server)
{
    EXPECT_TRUE(connection.Create("Default Name"));
    connection.SetAddress(server);
    handler.Init();
    // Each kind gets this client's connection before the handler takes ownership of it.
    const auto add = [this](std::unique_ptr<ClientMessage> kind) {
        kind->SetConnection(&connection);
        handler.Register(std::move(kind));
    };
    add(std::make_unique<ClRegister>());
    add(std::make_unique<SvConnect>(this));
    add(std::make_unique<SvInitializeLobby>(this));
    add(std::make_unique<SvLobbyState>(this));
    add(std::make_unique<ClChangeName>(this));
    add(std::make_unique<ClCheckReady>(this));
    add(std::make_unique<ClSelectFaction>());
    add(std::make_unique<ClSelectMap>());
    add(std::make_unique<ClStartGame>(this));
    add(std::make_unique<ClDisconnect>());
    add(std::make_unique<ChatLines>(&chatLines));
    handler.RestartTimer();
}

TestClient::~TestClient()
{
    // Runs while every member still exists. Afterwards members go in reverse order, chatLines
    // before handler, although a registered kind points to chatLines.
    handler.Shutdown();
}

void TestClient::Register()
{
    handler.Send(MessageIdOf("CL_REGISTER"));
}

void TestClient::RequestLobby()
{
    handler.Send(MessageIdOf("SV_INITIALIZE_LOBBY"));
}

void TestClient::ChangeName(const std::string& name)
{
    // Send takes only a message id, so the new name is first put in this client's own entry, where
    // GetPlayers exposes it. Without an entry for its id, no name changes.
    for (LobbyPlayer& player : players) {
        if (player.clientId == connection.GetClientId())
            player.name = name;
    }
    handler.Send(MessageIdOf("CL_CHANGE_NAME"));
}

void TestClient::CheckReady()
{
    handler.Send(MessageIdOf("CL_CHECK_READY"));
}

void TestClient::SelectFaction(const std::string& faction)
{
    tessel::PacketBuffer payload;
    payload.WriteByte(static_cast<std::uint8_t>(GetMySlot()));
    payload.WriteString(faction);
    handler.SendPayload(MessageIdOf("CL_SELECT_FACTION"), payload);
}

void TestClient::SelectMap(std::uint8_t index)
{
    // The index is written unchecked, so a test can send 0xFF or 0x7F and see how the lobby
    // answers.
    tessel::PacketBuffer payload;
    payload.WriteByte(static_cast<std::uint8_t>(GetMySlot()));
    payload.WriteByte(index);
    handler.SendPayload(MessageIdOf("CL_SELECT_MAP"), payload);
}

void TestClient::StartGame()
{
    handler.Send(MessageIdOf("CL_START_GAME"));
}

void TestClient::Disconnect()
{
    handler.Send(MessageIdOf("CL_DISCONNECT"));
}

void TestClient::Chat(const std::string& text)
{
    SendFrame("CL_CHAT", Fields([&](tessel::PacketBuffer& p) {
                  p.WriteByte(static_cast<std::uint8_t>(connection.GetClientId()));
                  p.WriteString(text);
              }));
}

Bytes TestClient::Frame(const std::string& kindGlobal, const Bytes& payload, std::uint8_t slot)
{
    return testsupport::Frame(kindGlobal, payload, slot);
}

void TestClient::SendFrame(const std::string& kindGlobal, const Bytes& payload, std::uint8_t slot)
{
    SendRaw(Frame(kindGlobal, payload, slot));
}

void TestClient::SendRaw(const Bytes& bytes)
{
    // Bypasses the handler and its kinds, so frames that a kind would hold back still reach the
    // lobby.
    connection.SendRaw(connection.GetTcpSocket(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

bool TestClient::Poll()
{
    // A lost stream stays lost. Tests that close the socket themselves clear alive so that it is
    // not polled again.
    if (!alive)
        return false;
    alive = testsupport::ReceiveAndDispatch(connection, handler, arrived);
    return alive;
}

int TestClient::Received(const std::string& kindGlobal) const
{
    const auto type = static_cast<std::uint8_t>(MessageIdOf(kindGlobal));
    int count = 0;
    // Counts from the client's creation, since arrived is not emptied here; to wait for one more
    // message, take the count first and wait for count + 1.
    for (const tessel::Packet& packet : arrived)
        count += packet.GetType() == type ? 1 : 0;
    return count;
}

const LobbyPlayer* TestClient::MySlot() const
{
    // The result points into players, so it must not be kept across a poll that may replace the
    // list. It is null when no entry has this client's id.
    for (const LobbyPlayer& player : players) {
        if (player.clientId == connection.GetClientId())
            return &player;
    }
    return nullptr;
}

void LobbyFixture::SetUp()
{
    LoadContentIds();
    tree_.UseContentLists();
    tree_.Enter();
    tessel::Network& network = TheNetwork();
    if (!network.IsInitialised())
        network.Init();
    network.CreateServerConnection();
    ASSERT_NE(network.GetServerConnection(), nullptr);
    // Port 0 lets the system pick a free port, so the real one can be read only after Create.
    ASSERT_TRUE(Server().Create("Gravelmarch Server", pn::Address{pn::kLoopbackIp, 0}));
    listen_ = Server().GetListenAddress();
    if (StartLobbyInSetUp())
        lobby_.Init();
}

void LobbyFixture::TearDown()
{
    // Clients go first, then the lobby stops while its server connection still exists, and the
    // connection goes last.
    clients_.clear();
    lobby_.Stop();
    TheNetwork().DestroyServerConnection();
}

tessel::ServerConnection& LobbyFixture::Server()
{
    return *TheNetwork().GetServerConnection();
}

TestClient& LobbyFixture::NewClient()
{
    // Each client is allocated separately, so references handed out earlier stay valid when the
    // vector grows.
    clients_.push_back(std::make_unique<TestClient>(pn::Address{pn::kLoopbackIp, listen_.port}));
    return *clients_.back();
}

TestClient& LobbyFixture::JoinedClient()
{
    TestClient& client = NewClient();
    client.Register();
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function
    // returning a reference.
    EXPECT_TRUE(Pump([&] { return client.connected; })) << "no answer to the registration";
    client.RequestLobby();
    EXPECT_TRUE(Pump([&] { return client.initialized && !client.players.empty(); })) << "no lobby lists or state";
    return client;
}

bool LobbyFixture::Pump(const std::function<bool()>& done)
{
    return testsupport::WaitUntil([&] {
        // A false result from the lobby's poll leads to freeing lost slots in the same round,
        // before clients read their messages.
        if (!lobby_.Poll())
            lobby_.DropLostClients();
        for (auto& client : clients_)
            client->Poll();
        PollMore();
        return done();
    });
}

void LobbyFixture::Settle()
{
    // For checks that something does not happen, where no condition can be awaited: 200 rounds
    // with 50 microseconds of sleep give at least 10 milliseconds.
    for (int i = 0; i < 200; ++i) {
        if (!lobby_.Poll())
            lobby_.DropLostClients();
        for (auto& client : clients_)
            client->Poll();
        PollMore();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace lobbytest
