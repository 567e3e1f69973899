// Every test of a program that links this file runs on an X server of its own: xdotool tests move the pointer,
// which a program holding the shared display's pointer (a client in exclusive mouse mode) would take from them,
// and nothing here may move the pointer of the tests that share that display. Windows open on DISPLAY as SDL
// finds it when they are made; each test closes its windows, so the server can stop once the tests are done.
#include "e2e/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

class PrivateDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        display = std::make_unique<e2e::PrivateDisplay>(1024, 768, std::chrono::seconds(10));
        ASSERT_TRUE(display->IsRunning()) << "Xvfb could not be started for this test's own display";
        setenv("DISPLAY", display->Name().c_str(), 1);
    }
    void TearDown() override { display.reset(); }

private:
    std::unique_ptr<e2e::PrivateDisplay> display;
};

::testing::Environment* const kPrivateDisplay = ::testing::AddGlobalTestEnvironment(new PrivateDisplayEnvironment);

}  // namespace
