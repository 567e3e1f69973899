// After the last test of the process: the world's objects and events go, then the Lua state is closed, so the
// leak check sees its memory given back. The application has let go of its own script reference in Shutdown.
#include "gravelmarch/Game/EventManager.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "support/CloseLuaAtExit.h"

namespace {

const auto* const kCloseLua = ::testing::AddGlobalTestEnvironment(new testsupport::CloseLuaAtExit([] {
    tessel::Singleton<ObjectManager>::Instance().ClearAllObjects();
    tessel::Singleton<EventManager>::Instance().ClearEvents();
}));

}  // namespace
