// The Lua console on the null window, the null device and scripted input devices: opening and closing, running
// lines (and what a failing line shows), the history ring, typing, the backspace repeat and where the panel and
// its text are drawn.
#include "core/Console.h"
#include "core/Input/DXInputManager.h"
#include "core/Input/Input.h"
#include "core/LuaEnv.h"
#include "core/LuaStack.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "platform/clock.h"
#include "platform/gfx/null/NullBackend.h"
#include "platform/input/scripted/ScriptedInputDevices.h"
#include "support/CloseLuaAtExit.h"

#include <gmock/gmock.h>

#include <string>
#include <unistd.h>

namespace {

// The pointer exists only so that the call runs during static initialisation, before the tests
// start; the framework owns the environment and deletes it.
const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit);

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These codes name keys, not characters: which character a key types depends on whether kShift is
// held with it.
constexpr int kGrave = 41, kReturn = 28, kBackspace = 14, kEscape = 1, kUp = 200, kDown = 208, kShift = 42;
constexpr int kA = 30, kOne = 2, kF5 = 63, kEquals = 13, kRightBracket = 27;

// The renderer, scene and console are new for each test, while the input manager, resource manager
// and Lua environment are singletons shared by the whole process, so SetUp points them at this
// test's objects.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The media path set below is relative, so it resolves only from this folder.
        ASSERT_EQ(chdir((std::string(GM_RUN_DIR) + "/Bin/Client").c_str()), 0);
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        // The plain pointer has to be taken before the move, which leaves `scripted` empty.
        devices = scripted.get();
        Input().UseDevices(std::move(scripted));
        Input().Init(nullptr, 10);
        renderer = std::make_unique<tessel::DXRenderer>(nullptr, 800, 600, false,
                                                        std::make_unique<platform::gfx::NullBackend>());
        tessel::ResourceManager& resources = tessel::Singleton<tessel::ResourceManager>::Instance();
        resources.SetMediaPath("../../media/");
        resources.SetRenderer(renderer.get());
        resources.SetDevice(renderer->GetDevice());
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        lua.Init();
        console = std::make_unique<tessel::Console>();
        // At most 15 output lines on an 800 x 600 screen; the panel covers the upper half, 300
        // pixels.
        console->Init("commoncontrols.dds", &scene, renderer.get(), 15, 800.0f, 600.0f);
    }

    void TearDown() override
    {
        // The node is reached through the console, so it leaves the scene while the console still
        // exists. A test may already have destroyed the console, hence the check.
        if (console)
            scene.RemoveNode(console->GetBackground());
        console.reset();
        Input().Release();
        // The renderer is a fixture member and is still alive here, so the resources go before the
        // device they were given.
        tessel::Singleton<tessel::ResourceManager>::Instance().ReleaseAll();
    }

    static tessel::DXInputManager& Input() { return tessel::Singleton<tessel::DXInputManager>::Instance(); }

    // One frame: the devices are read, then the console handles them.
    void Frame()
    {
        Input().Update();
        console->Update();
    }
    // Pressed for one frame (a press is seen while the key is down), let go in the next.
    void Tap(int key)
    {
        devices->KeyDown(key);
        Frame();
        devices->KeyUp(key);
        Frame();
    }
    void Open()
    {
        // A failed ASSERT in a helper returns from the helper alone; the test that called Open
        // carries on.
        Tap(kGrave);
        ASSERT_TRUE(console->IsVisible());
    }
    void Run(const std::string& line)
    {
        // The line is set directly, so tests that run Lua don't depend on how keys become
        // characters.
        console->SetInputLine(line);
        Tap(kReturn);
    }

    // Borrowed: the input manager was handed the ownership in SetUp.
    platform::input::ScriptedInputDevices* devices = nullptr;
    std::unique_ptr<tessel::DXRenderer> renderer;
    tessel::Scene scene;
    // Declared last so that it is destroyed first, before the scene and the renderer whose
    // addresses it was given.
    std::unique_ptr<tessel::Console> console;
};

TEST_F(ConsoleTest, InitPutsAOneTexelPanelAboveTheScreen)
{
    tessel::SpriteNode* panel = console->GetBackground();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(scene.Contains(panel));
    // Left, top, right and bottom: 26 - 25 makes the source one texel wide and high, so the scale
    // below is also the panel's size in pixels.
    EXPECT_THAT(panel->sourceRect, ElementsAre(25, 25, 26, 26));
    // A panel 300 high at y -300 ends exactly at the top edge of the screen, so it starts out of
    // sight.
    EXPECT_EQ(panel->GetPosition(), math::Vector3(0.0f, -300.0f, 1.0f));
    EXPECT_FLOAT_EQ(panel->scale[0], 800.0f);
    EXPECT_FLOAT_EQ(panel->scale[1], 300.0f);
    EXPECT_FLOAT_EQ(panel->color.r, 0.76f);
    EXPECT_FLOAT_EQ(panel->color.a, 0.9f);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ(console->GetMaximumLines(), 15u);
}

TEST_F(ConsoleTest, GraveOpensAndClosesAndClosingEmptiesTheLine)
{
    Open();
    console->SetInputLine("half typed");
    Tap(kGrave);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ(console->GetInputLine(), "");
}

TEST_F(ConsoleTest, EscapeClosesButKeepsTheLine)
{
    Open();
    console->SetInputLine("kept");
    Tap(kEscape);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ(console->GetInputLine(), "kept");
    Frame();
    EXPECT_EQ(Input().GetActiveInput(), nullptr) << "a closed console gives the input back";
}

TEST_F(ConsoleTest, WhileOpenItKeepsTheInputToItself)
{
    Open();
    Frame();
    EXPECT_EQ(Input().GetActiveInput(), console->GetInputContext());
    tessel::Input* other = Input().CreateInput();
    // A second input cannot take over while the console's own context is the active one.
    EXPECT_FALSE(Input().TakeActiveInput(other));
}

TEST_F(ConsoleTest, GraveTypedWhileOpeningIsNotTyped)
{
    Open();
    // One more frame gives a character left over from the opening press the chance to appear.
    Frame();
    EXPECT_EQ(console->GetInputLine(), "");
}

struct LineCase {
    const char* line;
    std::vector<std::string> output;  // what the output holds afterwards
};

class ConsoleLines : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConsoleLines, RunningALineShowsTheLineAndAnyErrorAfterIt)
{
    Open();
    Run(GetParam().line);
    // Copied into a vector so that the types match and the whole output is compared, order
    // included.
    EXPECT_EQ(std::vector<std::string>(console->GetOutput().begin(), console->GetOutput().end()),
              GetParam().output);
    EXPECT_EQ(console->GetInputLine(), "");
    EXPECT_TRUE(console->IsVisible()) << "a failing line leaves the console open";
    // An error value left behind by a failing line would make this 1.
    EXPECT_EQ(lua_gettop(tessel::Singleton<tessel::LuaEnv>::Instance().GetState()), 0) << "the stack as it was";
}

// One line that succeeds, one that fails to compile and three that fail while running. Lua puts
// the chunk and line number in front of string errors only, so a table or nil as the error value
// is reported by its type instead.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLines,
    ::testing::Values(LineCase{"consoleValue = 6 * 7", {"consoleValue = 6 * 7"}},
                      LineCase{"x = ", {"x = ", "ERROR: [string \"?\"]:1: unexpected symbol near <eof>"}},
                      LineCase{"error('boom')", {"error('boom')", "ERROR: [string \"?\"]:1: boom"}},
                      LineCase{"error({})", {"error({})", "ERROR: (error object is a table value)"}},
                      LineCase{"error()", {"error()", "ERROR: (error object is a nil value)"}}));

TEST_F(ConsoleTest, ALineRunsInTheProgramsLuaState)
{
    Open();
    Run("consoleValue = 6 * 7");
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalInt("consoleValue"), 42);
}

TEST_F(ConsoleTest, ReturnOnAnEmptyLineDoesNothing)
{
    Open();
    Run("");
    EXPECT_THAT(console->GetOutput(), IsEmpty());
    EXPECT_THAT(console->GetHistory(), IsEmpty());
}

TEST_F(ConsoleTest, AClosedConsoleRunsNothing)
{
    console->SetInputLine("consoleClosedRan = 1");
    // Execute is called directly because this checks its own refusal, not the handling of the
    // Return key.
    console->Execute();
    EXPECT_THAT(console->GetOutput(), IsEmpty());
    // -1 stands for a global that was never set; had the line run, this would be 1.
    EXPECT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().GetGlobalInt("consoleClosedRan"), -1);
}

TEST_F(ConsoleTest, OutputKeepsTheNewestFifteenLines)
{
    // Sixteen lines are one more than fit, so "1" drops out and "2" becomes the oldest.
    for (int i = 1; i <= 16; ++i)
        console->AddOutput(std::to_string(i));
    ASSERT_EQ(console->GetOutput().size(), 15u);
    EXPECT_EQ(console->GetOutput().front(), "2");
    EXPECT_EQ(console->GetOutput().back(), "16");
}

TEST_F(ConsoleTest, DownAndUpTurnTheHistoryLikeARing)
{
    Open();
    for (const char* line : {"a = 1", "b = 2", "c = 3"})
        Run(line);
    // Down moves the last entry to the front and shows it: a, b, c becomes c, a, b. Up moves the
    // front entry to the back and shows that one, so "c = 3" appears both times and the order is
    // restored.
    Tap(kDown);
    EXPECT_EQ(console->GetInputLine(), "c = 3");
    EXPECT_THAT(console->GetHistory(), ElementsAre("c = 3", "a = 1", "b = 2"));
    Tap(kUp);
    EXPECT_EQ(console->GetInputLine(), "c = 3");
    EXPECT_THAT(console->GetHistory(), ElementsAre("a = 1", "b = 2", "c = 3"));
}

TEST_F(ConsoleTest, TypedCharactersUpToTheRightBraceAreTypedAndKeysWithoutOneAreNot)
{
    Open();
    Tap(kA);
    Tap(kF5);
    Tap(kOne);
    Tap(kEquals);
    // Shift stays down across both frames of the tap, so the bracket key is read as shifted.
    devices->KeyDown(kShift);
    Tap(kRightBracket);  // '}', code 125
    devices->KeyUp(kShift);
    EXPECT_EQ(console->GetInputLine(), "a1=}");
}

TEST_F(ConsoleTest, AShiftedGraveClosesTheConsoleInsteadOfTypingATilde)
{
    Open();
    // The tilde is code 126, one past the right brace, which is the last character the line
    // accepts.
    devices->KeyDown(kShift);
    Tap(kGrave);
    devices->KeyUp(kShift);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ(console->GetInputLine(), "");
}

TEST_F(ConsoleTest, HoldingBackspaceRemovesOneAtOnceThenOneAtIntervals)
{
    // Time moves only through the StepSeconds calls below, so the repeat does not depend on how
    // fast the test runs.
    platform::ManualClock clock;
    Open();
    console->SetInputLine("abc");
    devices->KeyDown(kBackspace);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "ab") << "at once";
    clock.StepSeconds(0.01);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "ab") << "the countdown is still running";
    // At most 20 steps of 0.01 s, ending at the first change; two characters removed in one frame
    // would leave "" and fail the check below.
    for (int frame = 0; frame < 20 && console->GetInputLine() == "ab"; ++frame) {
        clock.StepSeconds(0.01);
        Frame();
    }
    EXPECT_EQ(console->GetInputLine(), "a") << "the next one after the countdown ran out";
    devices->KeyUp(kBackspace);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "a");
}

TEST_F(ConsoleTest, RenderQueuesTheLinesAndThePromptAtThePanelsLowerEdge)
{
    Open();
    for (const char* line : {"older", "newer"})
        console->AddOutput(line);
    console->SetInputLine("typed");
    // 300 / 5 = 60 frames bring the panel down; the 61st shows that it stops at 0.
    for (int frame = 0; frame < 61; ++frame)  // 300 pixels in steps of 5
        console->Render();
    EXPECT_EQ(console->GetBackground()->GetPosition().y, 0.0f);
    // Each Render above queued its texts too, so without this the count of 4 below would not hold.
    renderer->RenderFrame(&scene);  // empties the queue
    console->Render();
    const int h = renderer->MeasureTextHeight(renderer->GetFont(), "Console");
    const int promptWidth = renderer->MeasureTextWidth(renderer->GetFont(), tessel::Console::kPrompt);
    const auto& queue = renderer->GetTextQueue();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].text, "newer");
    // Rows are counted up from the panel's lower edge at 300, with the prompt on the lowest. With
    // h = 20 the prompt is at 280, "newer" at 260 and "older" at 240.
    EXPECT_EQ(queue[0].y, 300 - 2 * h);
    EXPECT_EQ(queue[1].text, "older");
    EXPECT_EQ(queue[1].y, 300 - 3 * h);
    EXPECT_EQ(queue[2].text, tessel::Console::kPrompt);
    EXPECT_EQ(queue[2].y, 300 - h);
    EXPECT_EQ(queue[3].text, "typed");
    EXPECT_EQ(queue[3].x, promptWidth + 10);
    EXPECT_FLOAT_EQ(queue[0].colour.g, 1.0f);
    EXPECT_FLOAT_EQ(queue[2].colour.b, 0.0f);
}

TEST_F(ConsoleTest, ThePanelSlidesFivePixelsAFrameAndBackWhenClosed)
{
    Open();
    console->Render();
    EXPECT_EQ(console->GetBackground()->GetPosition().y, -295.0f);
    // Tap only updates the console and the slide happens in Render, so the panel is still at -295
    // when the next Render moves it back.
    Tap(kGrave);
    console->Render();
    EXPECT_EQ(console->GetBackground()->GetPosition().y, -300.0f);
    // A further frame must not push the panel past its resting place.
    console->Render();
    EXPECT_EQ(console->GetBackground()->GetPosition().y, -300.0f);
}

TEST_F(ConsoleTest, ScriptsWriteToItOnceItIsPlaced)
{
    EXPECT_EQ(&tessel::GetScriptConsole(), console.get());
    tessel::GetScriptConsole().AppendLine("from a script");
    EXPECT_EQ(console->GetOutput().back(), "from a script");
    // Kept for its address alone; it is compared after the console is gone but not dereferenced.
    const tessel::ScriptConsole* gone = console.get();
    console.reset();
    EXPECT_NE(&tessel::GetScriptConsole(), gone) << "a console that is gone is no longer written to";
}

TEST_F(ConsoleTest, ScreenTextIsQueuedInRedAtItsPixel)
{
    renderer->RenderFrame(&scene);
    // The fractions are cut off, not rounded: 12.7 lands on pixel 12.
    console->DrawScreenText(12.7f, 30.2f, "hello");
    ASSERT_EQ(renderer->GetTextQueue().size(), 1u);
    EXPECT_EQ(renderer->GetTextQueue()[0].x, 12);
    EXPECT_EQ(renderer->GetTextQueue()[0].y, 30);
    EXPECT_FLOAT_EQ(renderer->GetTextQueue()[0].colour.r, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetTextQueue()[0].colour.g, 0.0f);
}

}  // namespace
