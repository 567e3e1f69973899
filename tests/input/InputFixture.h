#pragma once
// An input manager on scripted devices, and a small script language for frame-by-frame cases:
//   "+1E" / "-1E"  key down / up (scan code in hex)      "+m0" / "-m0"  mouse button down / up (0 left, 1 right, 2 middle)
//   "|"            next frame (the manager reads the devices)
//   "@a" "@b" "@-" make context a or b active, or none
//   "pa0=1"        context a, action 0: WasActionPressed is true (=0: false); "da0=1" the same for IsActionDown
//   "xa0"          context a clears action 0
#include "core/Input/DXInputManager.h"
#include "platform/input/scripted/ScriptedInputDevices.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace input_test {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override { Open(10); }

    void Open(int bufferSize) {
        manager = std::make_unique<tessel::DXInputManager>();
        auto scripted = std::make_unique<platform::input::ScriptedInputDevices>();
        devices = scripted.get();
        manager->UseDevices(std::move(scripted));
        manager->Init(nullptr, bufferSize);
        a = manager->CreateInput();
        b = manager->CreateInput();
    }

    void Frame() { manager->Update(); }

    tessel::Input* Context(char name) { return name == 'a' ? a : name == 'b' ? b : nullptr; }

    void Run(const std::string& script) {
        std::istringstream tokens(script);
        std::string token;
        while (tokens >> token) {
            SCOPED_TRACE("at \"" + token + "\" of \"" + script + "\"");
            RunToken(token);
        }
    }

    std::unique_ptr<tessel::DXInputManager> manager;
    platform::input::ScriptedInputDevices* devices = nullptr;
    tessel::Input* a = nullptr;
    tessel::Input* b = nullptr;

private:
    void RunToken(const std::string& token) {
        const char op = token[0];
        if (op == '|') return Frame();
        if (op == '@') return manager->SetActiveInput(Context(token[1]));
        if (op == '+' || op == '-') return RunDeviceEvent(op == '+', token.substr(1));
        tessel::Input* context = Context(token[1]);
        ASSERT_NE(context, nullptr) << "no context in " << token;
        const std::size_t equals = token.find('=');
        const unsigned action = static_cast<unsigned>(std::stoul(token.substr(2, equals - 2)));
        if (op == 'x') return context->ClearAction(action);
        ASSERT_NE(equals, std::string::npos) << "no expectation in " << token;
        const bool expected = token[equals + 1] == '1';
        const bool actual = op == 'p' ? context->WasActionPressed(action) : context->IsActionDown(action);
        EXPECT_EQ(actual, expected) << token;
    }

    void RunDeviceEvent(bool down, const std::string& what) {
        if (what[0] == 'm') {
            const int button = std::stoi(what.substr(1));
            return down ? devices->ButtonDown(button) : devices->ButtonUp(button);
        }
        const int scanCode = std::stoi(what, nullptr, 16);
        return down ? devices->KeyDown(scanCode) : devices->KeyUp(scanCode);
    }
};

}  // namespace input_test
