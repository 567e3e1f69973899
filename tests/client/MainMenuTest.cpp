// The main menu without its dialog's clicks: the background and its band, Esc, the notice a screen still to be
// written leaves, and the multiplayer entry's hand-over to the join screen.
#include "ClientFixture.h"

#include "core/GUI/DXGUIContext.h"
#include "core/Network/ClientConnection.h"
#include "core/Network/Network.h"
#include "core/Renderer/SpriteNode.h"
#include "gravelmarch/Client/StateMainMenu.h"
#include "gravelmarch/Client/UnfinishedState.h"

namespace clienttest {
namespace {

// Steps the menu by hand and reads the state of its two sprites, the picture and the band. The
// band is a strip of rows chosen by its sourceRect, where index 1 is the top row and index 3 the
// bottom. It first grows to 151 rows, then travels down and starts again. StartMenu must run
// first, since the helpers read through the menu pointer it sets. The later tests change states
// directly through the state machine.
constexpr int kEscape = 1;
// A little over the band's hundredth of a second, which a stepped timer reads as slightly less.
constexpr float kBandStep = 0.0101f;

class MainMenu : public ClientFixture {
protected:
    void StartMenu()
    {
        tree.AppendToConfig("initialGameState = 1");
        ASSERT_TRUE(Start());
        menu = static_cast<StateMainMenu*>(Current());
        ASSERT_EQ(Current(), StateOf(kStateMainMenu));
    }
    // Points into the sprite itself, so the values change with the next step; copy a number to
    // compare it later.
    const int* Band() const { return menu->GetBand()->sourceRect; }
    // A sprite counts as shown while the GUI context holds it as a node.
    bool Shown(tessel::SpriteNode* sprite) const
    {
        return tessel::Singleton<tessel::DXDialogManager>::Instance().GetContext()->HasNode(sprite);
    }

    StateMainMenu* menu = nullptr;
};

TEST_F(MainMenu, ShowsThePictureAndAnEmptyBandOverIt)
{
    StartMenu();
    EXPECT_TRUE(Shown(menu->GetPicture()));
    EXPECT_TRUE(Shown(menu->GetBand()));
    EXPECT_NE(menu->GetPicture()->texture, nullptr) << "the generated background";
    EXPECT_THAT(menu->GetPicture()->sourceRect, ::testing::ElementsAre(0, 0, 800, 599));
    // Top and bottom are both 0, so the band has its full width but no rows yet.
    EXPECT_THAT(menu->GetBand()->sourceRect, ::testing::ElementsAre(0, 0, 800, 0));
    EXPECT_FLOAT_EQ(menu->GetBand()->scale[0], 1.1f);
    EXPECT_EQ(menu->GetBand()->GetPosition(), math::Vector3(-15.0f, 0.0f, 0.0f));
}

// After 151 steps the bottom is 151 and the top still 0. Step 152 moves the top to 1 while the
// bottom stays at 151, and step 153 gives 2 and 152, so from then on the bottom is the top plus
// 150. The sprite's y follows the top row, which keeps the strip over the rows it shows.
TEST_F(MainMenu, TheBandGrowsToOneHundredAndFiftyOneRowsThenMovesDownARowAStep)
{
    StartMenu();
    for (int step = 1; step <= 151; ++step)
        Step(kBandStep);
    EXPECT_EQ(Band()[1], 0);
    EXPECT_EQ(Band()[3], 151);
    Step(kBandStep);
    EXPECT_EQ(Band()[1], 1);
    EXPECT_EQ(Band()[3], 151);
    EXPECT_EQ(menu->GetBand()->GetPosition(), math::Vector3(-15.0f, 1.0f, 0.01f));
    Step(kBandStep);
    EXPECT_EQ(Band()[1], 2);
    EXPECT_EQ(Band()[3], 152);
}

// Time left over is not saved up: after a frame of a whole second another 0.005 s moves nothing,
// though 0.99 s would have remained from the first.
TEST_F(MainMenu, OneStepAFrameHoweverLongTheFrame)
{
    StartMenu();
    Step(1.0f);
    EXPECT_EQ(Band()[3], 1);
    Step(0.005f);
    EXPECT_EQ(Band()[3], 1) << "not yet a hundredth of a second";
}

TEST_F(MainMenu, TheBandStartsAgainAtTheTopAfterRowSixHundred)
{
    StartMenu();
    // 151 steps to grow and 600 to move, which leaves the top at row 600. The next step would make
    // it 601 and sets top and bottom back to 0 instead.
    for (int step = 0; step < 151 + 600; ++step)
        Step(kBandStep);
    EXPECT_EQ(Band()[1], 600);
    Step(kBandStep);
    EXPECT_EQ(Band()[1], 0) << "at top 601 it starts again";
    EXPECT_EQ(Band()[3], 0);
    EXPECT_EQ(menu->GetBand()->GetPosition(), math::Vector3(-15.0f, 0.0f, 0.01f));
}

TEST_F(MainMenu, ComingBackKeepsTheBandWhereItWasAtDepthZero)
{
    StartMenu();
    // Enough to get past the growing phase: 160 less 151 leaves the top at row 9, a value that a
    // restart from 0 could not be mistaken for.
    for (int step = 0; step < 160; ++step)
        Step(kBandStep);
    const int top = Band()[1];
    app->GetStateMachine().ChangeState(StateOf(kStateCredits));
    EXPECT_TRUE(Shown(menu->GetPicture())) << "the credits show it too";
    app->GetStateMachine().ChangeState(menu);
    EXPECT_EQ(Band()[1], top);
    // Entering the screen puts both sprites at depth 0, and the band gets its 0.01 back when it
    // next moves a row.
    EXPECT_EQ(menu->GetBand()->GetPosition().z, 0.0f);
    EXPECT_EQ(menu->GetPicture()->GetPosition().z, 0.0f);
    Step(kBandStep);
    EXPECT_EQ(menu->GetBand()->GetPosition().z, 0.01f) << "until it next moves";
}

TEST_F(MainMenu, EscapeQuits)
{
    StartMenu();
    // A frame without a key first, to show that merely running the menu does not quit.
    Step();
    EXPECT_FALSE(app->QuitPosted());
    TapKey(kEscape);
    EXPECT_TRUE(app->QuitPosted());
}

// The key press changes to the main menu, where Esc means quit. If the same press were handed on
// to the new state, leaving a sub-screen would close the game.
TEST_F(MainMenu, EscapeInAnotherMenuScreenReturnsWithoutQuitting)
{
    StartMenu();
    app->GetStateMachine().ChangeState(StateOf(kStatePlayerMode));
    TapKey(kEscape);
    EXPECT_EQ(Current(), StateOf(kStateMainMenu));
    EXPECT_FALSE(app->QuitPosted()) << "the press was the player-mode screen's";
}

class Unfinished : public MainMenu, public ::testing::WithParamInterface<int> {};

TEST_P(Unfinished, AScreenStillToBeWrittenReturnsToTheMenuWhichSaysSo)
{
    StartMenu();
    app->GetStateMachine().ChangeState(StateOf(GetParam()));
    EXPECT_EQ(Current(), menu);
    // The cast is unchecked, so an id in the list below must belong to an UnfinishedState.
    const std::string notice = static_cast<UnfinishedState*>(StateOf(GetParam()))->GetNotice();
    EXPECT_EQ(menu->GetNotice(), notice);
    app->Renderer().RenderFrame(app->GetScene());  // empties the text queue
    // Since the queue was emptied just before, a notice found in it now was drawn by the menu in
    // this very step.
    Step();
    bool drawn = false;
    for (const auto& text : app->Renderer().GetTextQueue())
        drawn = drawn || text.text == notice;
    EXPECT_TRUE(drawn) << notice;
    app->GetStateMachine().ChangeState(StateOf(kStatePlayerMode));
    EXPECT_EQ(menu->GetNotice(), "") << "until the menu is left";
}

INSTANTIATE_TEST_SUITE_P(Ids, Unfinished,
                         ::testing::Values(kStateInGame, kStateEndGame));

// No Step follows the change of state, so the hand-over has to happen within ChangeState itself,
// with the network already initialised and its client connection made.
TEST_F(MainMenu, TheMultiplayerEntryOpensTheConnectionAndPassesOnAtOnce)
{
    StartMenu();
    app->GetStateMachine().ChangeState(StateOf(kStatePlayerMode));
    app->GetStateMachine().ChangeState(StateOf(kStateMultiPlayer));
    EXPECT_NE(Current(), StateOf(kStateMultiPlayer)) << "never current at the end of a frame";
    tessel::Network& network = tessel::Singleton<tessel::Network>::Instance();
    EXPECT_TRUE(network.IsInitialised());
    ASSERT_NE(network.GetClientConnection(), nullptr);
}

}  // namespace
}  // namespace clienttest
