/*
 * Runs the real server as a process on a copy of the run tree and plays its clients from the
 * test's own thread. Clients receive only while Pump polls them, so each wait for the server goes
 * through it. A test starts the server, joins two players and then starts the match; the order of
 * joining matters, because the match start expects the robots in slot 0 and the zombies in slot 1.
 * Teardown removes the players before it stops the server and checks its exit code.
 */
#include "MatchFixture.h"

#include <thread>

#include "core/LuaLookup.h"
#include "core/Network/Network.h"
#include "platform/gfx/Image.h"
#include "tests/support/TestPictures.h"

namespace servertest {

namespace {

const platform::net::Address kServer{platform::net::kLoopbackIp, tessel::Network::kServerPort};

// The fast robots and the weak bases of the test's tuning.
void TuneForAShortMatch(const RunTreeCopy& tree)
{
    // These are text edits of the copied scripts. The robot edits keep the matched opening and add
    // the new fields straight after the brace.
    EXPECT_TRUE(tree.Replace("Structures.lua", "base:SetStatMaxHealth(2000)", "base:SetStatMaxHealth(30)"));
    for (const char* robot : {"local robotScrapper = Stats(melee, {", "local robotGunner = Stats(ranged, {",
                              "local robotNautilus = Stats(flying, {"})
        EXPECT_TRUE(tree.Replace("Units.lua", robot, std::string(robot) + " maxSpeed = 90, acceleration = 400,"))
            << robot;
}

}  // namespace

void MatchFixture::SetUp()
{
    // Tuning comes first, because the client boot below and the server started later both work
    // from this tree.
    if (ShortMatches())
        TuneForAShortMatch(tree_);
    BootClientWorlds(tree_.ServerFolder().string());
    // The client worlds read their media relative to the server's folder, as a program would.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(tree_.ServerFolder());
}

void MatchFixture::TearDown()
{
    // The clients go while the server's folder is still current and the server still runs.
    players_.clear();
    std::filesystem::current_path(previousFolder_);
    // Null when the test never started a server. A missing exit code fails the comparison just as
    // a nonzero one does.
    if (server_ != nullptr) {
        const std::string output = server_->Output();
        EXPECT_EQ(server_->Terminate(kStartLimit), std::optional<int>(0)) << output;
    }
}

void MatchFixture::StartServer()
{
    server_ = std::make_unique<ServerRun>(tree_);
    ASSERT_TRUE(server_->WaitUntilListening(kStartLimit)) << server_->Output();
}

// The returned reference survives later joins, because the vector holds pointers and growing it
// does not move the clients. It dangles once players_ is cleared.
MatchClient& MatchFixture::JoinLobby()
{
    // A server still ending its last match closes a connection at once: the player tries again.
    // The last attempt is kept even when it failed, so the caller always gets a player to fail its checks on.
    constexpr int kAttempts = 20;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        players_.push_back(std::make_unique<MatchClient>(kServer));
        MatchClient& player = *players_.back();
        player.Register();
        // The wait also ends when the connection dies, so a refused player is retried without
        // using up the time limit. Attempts 1 to 19 are discarded on failure; the 20th is kept
        // either way.
        if ((Pump([&] { return player.connected || !player.alive; }) && player.connected) || attempt == kAttempts)
            break;
        players_.pop_back();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(players_.back()->connected) << "no answer to the registration";
    MatchClient& player = *players_.back();
    player.RequestLobby();
    EXPECT_TRUE(Pump([&] { return player.initialized && !player.players.empty(); })) << "no lobby";
    return player;
}

// Polls all players, not just the one waited for, so no client falls behind. The condition is
// tested after each round and before the deadline, so at least one round runs and a success in the
// last round still counts.
bool MatchFixture::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (auto& player : players_)
            player->PollMatch();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void MatchFixture::Settle(std::chrono::milliseconds time)
{
    // The condition is never true, so this polls for the whole time; the false result is expected.
    Pump([] { return false; }, time);
}

// A failed ASSERT returns from this function only, so the caller has to check for a fatal failure
// before going on.
void MatchFixture::StartMatch(MatchClient& robots, MatchClient& zombies, int levelIndex)
{
    robots.SelectFaction("ROBOTS");
    zombies.SelectFaction("ZOMBIES");
    robots.SelectMap(static_cast<std::uint8_t>(levelIndex));
    // Watched from the zombies' side: seeing the map the robots chose shows that the server passed
    // the choice on. Both players get ready only after that.
    ASSERT_TRUE(Pump([&] {
        return zombies.players.size() == 2 && zombies.players[1].faction == 1 &&
               zombies.selectedMap == robots.mapNames.at(static_cast<std::size_t>(levelIndex));
    })) << "the lobby did not take the choices";
    robots.CheckReady();
    zombies.CheckReady();
    ASSERT_TRUE(Pump([&] { return robots.players[0].ready && robots.players[1].ready; }));
    robots.StartGame();
    ASSERT_TRUE(Pump([&] { return robots.started && zombies.started; })) << "the start was not announced";
    robots.SendGameInitialize();
    zombies.SendGameInitialize();
    // A hero id of -1 means none has been assigned yet. Waiting for a snapshot on both sides means
    // that callers can query units and bases right away.
    ASSERT_TRUE(Pump([&] {
        return robots.hero != -1 && zombies.hero != -1 && robots.SnapshotsApplied() > 0 && zombies.SnapshotsApplied() > 0;
    })) << "the match did not start\n"
        << server_->Output();
}

void MatchFixture::AttackTheOtherBase(MatchClient& player)
{
    // Turns slot 0 into 1 and 1 into 0.
    const int base = player.BaseOf(1 - player.player);
    ASSERT_NE(base, -1) << "player " << int(player.player) << " sees no enemy base";
    const std::vector<int> units = player.UnitsOf(player.player);
    ASSERT_FALSE(units.empty()) << "player " << int(player.player) << " has no units";
    for (int unit : units)
        player.OrderAttack(unit, base);
}

void MatchFixture::SavePicture(const MatchClient& player, const std::string& name) const
{
    // The level spans about -320..320 on x and z: 2 world units a pixel.
    constexpr std::uint32_t kSize = 320;
    platform::gfx::Image image;
    image.format = platform::gfx::Format::A8R8G8B8;
    platform::gfx::ImageLevel level;
    level.width = level.height = kSize;
    level.data.assign(kSize * kSize * 4, 0);
    for (std::size_t i = 0; i < level.data.size(); i += 4)
        level.data[i + 3] = 255;  // opaque black ground
    const int robotBase = tessel::GetLuaInt("ROBOT_BASE");
    const int zombieBase = tessel::GetLuaInt("ZOMBIE_BASE");
    for (const auto& entry : player.Objects()) {
        const ObjectState& state = entry.second;
        // World 0 lands on pixel 160, -320 on 0 and 100 on 210. 320 gives 320, one past the last
        // pixel, and is clipped below.
        const int px = static_cast<int>(state.GetPositionX() / 2.0f + kSize / 2.0f);
        const int pz = static_cast<int>(state.GetPositionZ() / 2.0f + kSize / 2.0f);
        const bool base = state.GetObjectType() == robotBase || state.GetObjectType() == zombieBase;
        // A radius of 4 draws a 9 by 9 square, a radius of 1 a 3 by 3 one.
        const int radius = base ? 4 : 1;
        // Player 0 red, player 1 green, neutral white; a fallen object grey.
        std::uint8_t r = 255, g = 255, b = 255;
        if (state.GetPlayerId() == 0)
            g = b = 40;
        else if (state.GetPlayerId() == 1)
            r = b = 40;
        // The owner check keeps neutral objects white even when they have no health.
        if (state.GetHealth() <= 0 && state.GetPlayerId() >= 0)
            r = g = b = 110;
        for (int dz = -radius; dz <= radius; ++dz) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = px + dx, z = pz + dz;
                if (x < 0 || z < 0 || x >= static_cast<int>(kSize) || z >= static_cast<int>(kSize))
                    continue;
                // Rows run along z, four bytes a pixel in the order blue, green, red, alpha. Pixel
                // (210, 160) starts at (160 * 320 + 210) * 4 = 205640.
                std::uint8_t* pixel = &level.data[(static_cast<std::size_t>(z) * kSize + x) * 4];
                pixel[0] = b;
                pixel[1] = g;
                pixel[2] = r;
                pixel[3] = 255;
            }
        }
    }
    image.levels.push_back(std::move(level));
    testsupport::SaveTestPicture(image, name);
}

void MatchFixture::DropPlayers()
{
    // A player that leaves starts a fresh connection of its own; the server frees its slot.
    for (auto& player : players_)
        player->Disconnect();
    // The clients are still polled while the server handles the departures, and are destroyed only
    // afterwards.
    Settle();
    players_.clear();
}

}  // namespace servertest
