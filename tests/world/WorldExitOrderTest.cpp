// At exit the singletons go in reverse order of their making: the world's objects, which may hold shared resources,
// must go while the resource cache they give them back to still exists. Each case runs in a fresh copy of the
// program, which boots the world, files an object and exits, as a program does.
#include "core/LuaEnv.h"
#include "core/ResourceManager.h"
#include "core/Renderer/Scene.h"
#include "core/ScriptLoader.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/InitGameWorld.h"
#include "gravelmarch/Game/ObjectManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Says, as it is deleted with the world, whether the resource cache is still there.
class ResourceWitness : public IBaseObject {
public:
    ~ResourceWitness() override
    {
        std::fprintf(stderr, tessel::Singleton<tessel::ResourceManager>::Exists() ? "cache still there\n"
                                                                                    : "cache already gone\n");
    }
};

void BootFileAndExit()
{
    if (chdir(GM_SOURCE_DIR "/content/Bin/Server") != 0)
        std::_Exit(3);
    // Kept for the process, as the programs keep theirs (never freed, so no exit-time destructor meets them gone).
    static tessel::Scene* const scene = new tessel::Scene();
    static tessel::ScriptLoader* const loader = new tessel::ScriptLoader();
    InitGameWorld(scene, *loader, nullptr);
    tessel::Singleton<ObjectManager>::Instance().AdoptObject(new ResourceWitness(), -1, math::Vector3(), -1);
    tessel::Singleton<tessel::LuaEnv>::Instance().Close();  // nothing left holds a script reference
    std::exit(0);
}

TEST(WorldExitOrder, TheResourceCacheOutlivesTheWorldsObjects)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh copy: nothing made before the boot
    EXPECT_EXIT(BootFileAndExit(), ::testing::ExitedWithCode(0), "cache still there");
}

}  // namespace
