#pragma once
// The client application on the null window and the null device, with scripted input devices and a stepped clock,
// started in a run tree of the test's own so each test chooses its configuration.
//
// The program never deletes its application and its singletons keep pointers into it, so a process holds one:
// each test runs in a process of its own (as ctest runs them). A second test in the same process is skipped.
#include "core/GUI/DXDialogManager.h"
#include "core/Input/DXInputManager.h"
#include "core/Renderer/DirectX/DXRenderer.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Client/ClientApplication.h"
#include "gravelmarch/Client/StateFactory.h"
#include "platform/clock.h"
#include "platform/gfx/null/NullBackend.h"
#include "platform/input/scripted/ScriptedInputDevices.h"
#include "support/ClientRunTree.h"
#include "support/NullDeviceApplication.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace clienttest {

using TestClient = testsupport::NullDeviceApplication<ClientApplication>;

// A place on the 800 x 600 back buffer, where a test points the scripted mouse.
struct Spot {
    int x, y;
};

// A client script that records what the handlers ask emit2D to play, in order, in the table "emitted".
constexpr const char* kSoundLog = "emitted = {}\nfunction emit2D(id) emitted[#emitted + 1] = id end";

class ClientFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override
    {
        if (applicationMade)
            GTEST_SKIP() << "one client application per process: run this test on its own (ctest does)";
        ASSERT_EQ(tree.Error(), "");
        setenv("ALSOFT_DRIVERS", "null", 1);
        tree.AppendToConfig("startFullscreen = false");
    }

    // As the program ends: the application's shut-down, then the singletons at exit.
    void TearDown() override
    {
        if (app != nullptr)
            app->Shutdown();
    }

    // Starts the client in the tree, as configured so far.
    bool Start()
    {
        applicationMade = true;
        EXPECT_EQ(chdir(tree.ClientFolder().c_str()), 0);
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        devices = scripted.get();
        tessel::Singleton<tessel::DXInputManager>::Instance().UseDevices(std::move(scripted));
        app = new TestClient();  // kept, as the program keeps its application
        tessel::g_application = app;
        auto backend = std::make_unique<platform::gfx::NullBackend>();
        backend->SetDisplayModes({{800, 600, 0, platform::gfx::Format::X8R8G8B8}});
        app->Open(std::move(backend));
        return app->Init();
    }

    // Frames of the given length until `seconds` have passed on the stepped clock.
    void RunFor(float seconds, float frame = kFrame)
    {
        for (float passed = 0.0f; passed < seconds - 1e-6f; passed += frame)
            Step(frame);
    }
    void Step(float frame = kFrame)
    {
        clock.StepSeconds(frame);
        app->RunFrame(frame);
    }
    // Held for one frame, let go in the next.
    void TapKey(int key)
    {
        devices->KeyDown(key);
        Step();
        devices->KeyUp(key);
        Step();
    }
    void Click(int button)
    {
        devices->ButtonDown(button);
        Step();
        devices->ButtonUp(button);
        Step();
    }

    // The pointer moved there, a frame, then (for a click) the left button held a frame and let go.
    void MoveTo(const Spot& spot)
    {
        devices->Motion(spot.x, spot.y, 0, 0);
        Step();
    }
    void ClickAt(const Spot& spot)
    {
        MoveTo(spot);
        Click(0);
    }

    static StateFactory& Factory() { return tessel::Singleton<StateFactory>::Instance(); }
    State* Current() const { return app->GetStateMachine().GetCurrent(); }
    State* StateOf(int id) const { return Factory().GetState(id); }

    platform::ManualClock clock{1000000000};
    testsupport::ClientRunTree tree{"client"};
    TestClient* app = nullptr;
    platform::input::ScriptedInputDevices* devices = nullptr;

    static inline bool applicationMade = false;
};

}  // namespace clienttest
