// One frame of the input service: read the devices, then every user's context asks its actions.
#include "core/Input/DXInputManager.h"
#include "platform/input/scripted/ScriptedInputDevices.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times one frame for 1 or 20 contexts; creating them and mapping their actions happens before the
// timed loop. Actions 0 to 9 go to keys 2 to 11 and actions 10 to 19 to mouse buttons, so the
// query loop asks each context about all 20.
void FrameWithManyContexts(benchmark::State& state) {
    tessel::DXInputManager manager;
    auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
    // Taken before the move hands ownership to the manager, because the loop still presses keys
    // and buttons through it.
    platform::input::ScriptedInputDevices* devices = scripted.get();
    manager.UseDevices(std::move(scripted));
    manager.Init(nullptr, 10);
    std::vector<tessel::Input*> contexts;
    for (int c = 0; c < state.range(0); ++c) {
        tessel::Input* input = manager.CreateInput();
        for (unsigned action = 0; action < 10; ++action) {
            input->MapActionToKey(action, tessel::Key(static_cast<int>(2 + action), action % 3 ? 0 : 0x1D));
            input->MapActionToMouse(action + 10, tessel::Key(static_cast<int>(1 + action % 4)));
        }
        contexts.push_back(input);
    }
    int key = 2;
    for (auto _ : state) {
        devices->KeyDown(key);
        devices->ButtonDown(0);
        manager.Update();
        int fired = 0;
        for (tessel::Input* input : contexts) {
            manager.TakeActiveInput(input);
            for (unsigned action = 0; action < 20; ++action)
                fired += input->WasActionPressed(action) + input->IsActionDown(action);
            fired += input->GetTypedChar();
            manager.ReleaseActiveInput(input);
        }
        devices->KeyUp(key);
        devices->ButtonUp(0);
        // Steps from 2 to 11 and back to 2, so each frame presses a key that some action is mapped
        // to.
        key = key == 11 ? 2 : key + 1;
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(FrameWithManyContexts)->Arg(1)->Arg(20);

}  // namespace
