#pragma once
// An application that records its handler calls, run over a scripted null window.
#include "core/Application.h"
#include "platform/window/Window.h"
#include "platform/window/null/NullWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace foundation_test {

class RecordingApplication : public tessel::Application {
public:
    RecordingApplication() : Application("Test", 10, 20, 640, 480, &kClear, false) {}

    static const tessel::ColorRGB kClear;

    bool preCreateResult = true;
    bool initResult = true;
    bool disableInputInInit = false;
    std::vector<std::string> calls;
    std::vector<float> frameSecondsSeen;
    int frames = 0;
    int shutdowns = 0;
    bool rendererExistedInInit = false;

    bool PreCreate() override {
        calls.push_back("PreCreate");
        return preCreateResult;
    }
    bool Init() override {
        calls.push_back("Init");
        rendererExistedInInit = renderer != nullptr;
        if (disableInputInInit) inputEnabled = false;
        return initResult;
    }
    void Shutdown() override {
        ++shutdowns;
        Application::Shutdown();
    }
    void Frame() override {
        ++frames;
        frameSecondsSeen.push_back(frameSeconds);
    }
    void OnMove(int x, int y) override { Record("OnMove", x, y); }
    void OnSize(int w, int h) override { Record("OnSize", w, h); }
    void OnPaint() override { calls.push_back("OnPaint"); }
    bool OnChar(int ch, int y, int x) override {
        Record("OnChar", ch, y, x);
        return Application::OnChar(ch, y, x);
    }
    bool OnKeyUp(int vk, int x, int y) override { return Record("OnKeyUp", vk, x, y); }
    bool OnSpecialKeyDown(int vk, int x, int y) override { return Record("OnSpecialKeyDown", vk, x, y); }
    bool OnSysKeyDown(int vk) override { return Record("OnSysKeyDown", vk); }
    bool OnSpecialKeyUp(int vk, int x, int y) override { return Record("OnSpecialKeyUp", vk, x, y); }
    bool OnMouseButton(int button, bool down, int x, int y, unsigned flags) override {
        return Record("OnMouseButton", button, down ? 1 : 0, x, y, static_cast<int>(flags));
    }
    bool OnMouseDrag(int button, int x, int y) override { return Record("OnMouseDrag", button, x, y); }
    bool OnMouseMove(int x, int y) override { return Record("OnMouseMove", x, y); }

    // Handler calls only (not the lifecycle steps).
    std::vector<std::string> HandlerCalls() const {
        std::vector<std::string> handlers;
        for (const std::string& call : calls) {
            if (call.rfind("On", 0) == 0) handlers.push_back(call);
        }
        return handlers;
    }

private:
    template <typename... Values>
    bool Record(const char* name, Values... values) {
        std::string call = name;
        const char* separator = " ";
        for (int value : {values...}) {
            call += separator + std::to_string(value);
            separator = ",";
        }
        calls.push_back(call);
        return false;
    }
};

inline const tessel::ColorRGB RecordingApplication::kClear(0.25f, 0.5f, 0.75f);

// Installs a null window factory and the recording application as the program's application.
class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetWindowFactory([this] {
            auto window = std::make_unique<platform::NullWindow>();
            created = window.get();
            created->SetPumpHook([this](platform::NullWindow& w) { OnPump(w); });
            return window;
        });
        tessel::g_application = &app;
    }
    void TearDown() override {
        tessel::g_application = nullptr;
        platform::SetWindowFactory(nullptr);
    }

    // Posts `script` at the first pump and, when asked, the quit at the first pump that finds the queue
    // drained (a quit is taken before queued input, so posting it with the script would skip the script's input);
    // a quit at the hundredth pump ends a run that would otherwise never stop.
    virtual void OnPump(platform::NullWindow& window) {
        if (window.PumpCount() == 1) {
            for (const platform::Message& message : script) window.Post(message.id, message.wParam, message.lParam);
        }
        if (quitOnceDrained && window.QueuedMessageCount() == 0) {
            quitOnceDrained = false;
            window.PostQuit(0);
        }
        if (window.PumpCount() == 100) window.PostQuit(99);
    }

    int RunScript(std::vector<platform::Message> messages, bool thenQuit = true) {
        script = std::move(messages);
        quitOnceDrained = thenQuit;
        return app.Run(0, nullptr);
    }

    RecordingApplication app;
    platform::NullWindow* created = nullptr;
    std::vector<platform::Message> script;
    bool quitOnceDrained = false;
};

}  // namespace foundation_test
