/*
 * Checks how ResourceManager shares, counts and drops resources, then how it loads real textures.
 * The first half uses fakes that write each load, loss, reset and unload to one shared log, so a
 * test can compare the exact sequence of calls; the fixture empties that log before each test. The
 * second half writes a small DDS file with ImageMagick and loads it through a manager bound to a
 * device on the null backend. There the device and media path must be set before the first
 * request, and the textures are released before the folder is removed.
 */
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/TextureFromFile.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tessel::ResourceManager;

// Every call a resource receives, in order, across all fakes.
std::vector<std::string>& Calls()
{
    // One log for the whole process, created on first use, so calls from different fakes and types
    // keep their relative order.
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for a resource without touching any file. A name containing "missing" makes Load fail,
// and the resource name is set only on success. Unload leaves the name alone, so it can still be
// read after a release.
class FakeResource : public tessel::Resource {
public:
    bool Load(std::string name) override
    {
        // Logged before the failure check, so that failed attempts show up as well.
        Calls().push_back("load " + name);
        if (name.find("missing") != std::string::npos)
            return false;
        SetName(name);
        return true;
    }
    void OnLostDevice() override { Calls().push_back("lost " + GetName()); }
    void OnResetDevice() override { Calls().push_back("reset " + GetName()); }
    void Unload() override { Calls().push_back("unload " + GetName()); }
};

// Adds no behaviour; it exists to be a different type with the same loading rules.
class OtherFake : public FakeResource {};

// Takes a name of its own at every load, as a resource that must never be shared does.
class RenamingFake : public FakeResource {
public:
    bool Load(std::string name) override
    {
        // The counter runs on across tests in one process, so the suffix depends on what ran
        // before. Tests should compare names with each other, not with a fixed "unit.x#0".
        static int copies = 0;
        SetName(name + "#" + std::to_string(copies++));
        return true;
    }
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    ResourceManager manager;
};

TEST_F(ResourceManagerTest, RequestsShareOneObjectAndTheLastReleaseUnloadsIt)
{
    manager.SetMediaPath("../../media/");
    auto* a = manager.Get<FakeResource>("cursor.dds", true);
    auto* b = manager.Get<FakeResource>("cursor.dds", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(manager.GetReferenceCount(a), 2u);
    EXPECT_EQ(a->GetName(), "../../media/cursor.dds");

    // The count goes from 2 to 1 here, and the object stays cached. The next release takes it to
    // 0, which unloads and uncaches it, and the third finds no entry, so the log holds just one
    // unload.
    manager.Release(a);
    EXPECT_TRUE(manager.IsCached(a));
    manager.Release(a);
    EXPECT_FALSE(manager.IsCached(a));
    manager.Release(a);  // ignored
    EXPECT_EQ(Calls(), (std::vector<std::string>{"load ../../media/cursor.dds", "unload ../../media/cursor.dds"}));
    EXPECT_EQ(a->GetName(), "../../media/cursor.dds") << "a released object stays valid for holders";

    auto* again = manager.Get<FakeResource>("cursor.dds", true);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(manager.GetReferenceCount(again), 1u);
}

struct KeyCase {
    const char* name;
    const char* mediaPath;
    const char* first;
    bool firstUsesPath;
    const char* second;
    bool secondUsesPath;
    bool same;
};

// ResourceManagerTest is already a plain fixture, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring in a second ::testing::Test base.
class ResourceKeyTest : public ResourceManagerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ResourceKeyTest, SameKeySameObject)
{
    const KeyCase& c = GetParam();
    manager.SetMediaPath(c.mediaPath);
    auto* a = manager.Get<FakeResource>(c.first, c.firstUsesPath);
    auto* b = manager.Get<FakeResource>(c.second, c.secondUsesPath);
    // The key is the media path and name simply run together: "media" and "x.dds" match a direct
    // request for "mediax.dds". Sharing is judged by pointer, so both objects must still be held
    // at this point.
    EXPECT_EQ(a == b, c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ResourceKeyTest,
    ::testing::Values(KeyCase{"pathJoinsName", "../../media/", "x.dds", true, "../../media/x.dds", false, true},
                      KeyCase{"pathOrNot", "../../media/", "x.dds", true, "x.dds", false, false},
                      KeyCase{"emptyPathIgnoresFlag", "", "x.dds", true, "x.dds", false, true},
                      KeyCase{"caseMatters", "", "Cursor.dds", false, "cursor.dds", false, false},
                      KeyCase{"noSeparatorAdded", "media", "x.dds", true, "mediax.dds", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceManagerTest, OneNameAskedForAsTwoTypesGivesTwoObjects)
{
    // Both are held as base pointers so they can be compared. OtherFake derives from FakeResource,
    // so a lookup that accepted any compatible type could return the wrong object for one order of
    // requests.
    tessel::Resource* asFake = manager.Get<FakeResource>("shared.dds", false);
    tessel::Resource* asOther = manager.Get<OtherFake>("shared.dds", false);
    EXPECT_NE(asFake, asOther);
    EXPECT_EQ(manager.Count(), 2u);
}

TEST_F(ResourceManagerTest, AResourceThatRenamesItselfIsNeverHandedOutTwice)
{
    auto* a = manager.Get<RenamingFake>("unit.x", false);
    auto* b = manager.Get<RenamingFake>("unit.x", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetName(), b->GetName());
    EXPECT_EQ(manager.GetReferenceCount(a), 1u);
    EXPECT_EQ(manager.Count(), 2u);
    // Releasing one copy must not disturb the other, although both were requested under the same
    // name.
    manager.Release(a);
    EXPECT_FALSE(manager.IsCached(a));
    EXPECT_TRUE(manager.IsCached(b));
}

TEST_F(ResourceManagerTest, AFailedLoadCachesNothingAndIsTriedAgain)
{
    EXPECT_EQ(manager.Get<FakeResource>("missing.dds", false), nullptr);
    EXPECT_EQ(manager.Get<FakeResource>("missing.dds", false), nullptr);
    EXPECT_EQ(manager.Count(), 0u);
    // Two load entries prove that the failure itself is not remembered: the second request tries
    // the load again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"load missing.dds", "load missing.dds"}));
}

TEST_F(ResourceManagerTest, LossResetAndReleaseAllWalkInInsertionOrder)
{
    manager.OnLostDevice();  // empty cache: nothing happens
    auto* a = manager.Get<FakeResource>("a", false);
    manager.Get<FakeResource>("b", false);
    // Raises the count of "a" to 2 without moving it behind "b" or adding an entry. ReleaseAll
    // must therefore unload it once, and first, whatever its count.
    manager.Get<FakeResource>("a", false);
    // Drops the load entries, leaving only what the three walks below add.
    Calls().clear();
    manager.OnLostDevice();
    manager.OnResetDevice();
    manager.ReleaseAll();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lost a", "lost b", "reset a", "reset b", "unload a", "unload b"}));
    EXPECT_EQ(manager.Count(), 0u);
    manager.Release(a);  // no longer cached: ignored
    EXPECT_EQ(Calls().size(), 6u);
}

TEST_F(ResourceManagerTest, APersistentEntryOutlivesItsLastRelease)
{
    auto* a = manager.Get<FakeResource>("sheet", false);
    manager.SetPersistent(a, true);
    manager.Release(a);
    // The count is already 0, and this extra release must leave it there instead of wrapping
    // round, as the count is unsigned.
    manager.Release(a);
    EXPECT_TRUE(manager.IsCached(a));
    EXPECT_EQ(manager.GetReferenceCount(a), 0u);
    EXPECT_EQ(manager.Get<FakeResource>("sheet", false), a);
}

TEST_F(ResourceManagerTest, IsASingletonOfTheFacility)
{
    // This shared instance is separate from the fixture's `manager`, so the two caches do not mix.
    ResourceManager& one = tessel::Singleton<ResourceManager>::Instance();
    EXPECT_EQ(&one, &tessel::Singleton<ResourceManager>::Instance());
}

// --- textures from files ------------------------------------------------------------------------------------

class TextureFromFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/gm-gfx-textures-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // The manager adds no separator between media path and name, so the folder has to end in
        // one.
        folder += "/";
        std::string command = "convert -size 16x8 xc:red -define dds:compression=none '" + folder + "red.dds'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        device = platform::gfx::Device::Create(platform::gfx::BackendKind::Null, nullptr, {});
        // The manager gets a raw pointer while the fixture keeps ownership, so the device has to
        // outlive its use by the manager.
        manager.SetDevice(device.get());
        manager.SetMediaPath(folder);
    }
    void TearDown() override
    {
        // Unloads the textures while the device still exists.
        manager.ReleaseAll();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
    std::unique_ptr<platform::gfx::Device> device;
    // Declared after `device`, so it is destroyed first and the device pointer it was given is
    // still valid then.
    ResourceManager manager;
};

TEST_F(TextureFromFileTest, LoadsIntoTheManagedPoolWithAFullChain)
{
    auto* texture = manager.Get<tessel::TextureFromFile>("red.dds", true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetHeight(), 8);
    EXPECT_EQ(texture->GetImageInfo().fileFormat, platform::gfx::ImageFileFormat::Dds);
    ASSERT_NE(texture->GetTexture(), nullptr);
    EXPECT_EQ(texture->GetTexture()->Desc().pool, platform::gfx::Pool::Managed);
    // Halving 16x8 down to 1x1 gives 16, 8, 4, 2 and 1 wide, five levels in all; the height stops
    // at 1 one step earlier.
    EXPECT_EQ(texture->GetTexture()->LevelCount(), 5u);
    platform::gfx::LockedRect locked;
    ASSERT_EQ(texture->GetTexture()->LockRect(0, locked, nullptr, platform::gfx::LockFlag::ReadOnly),
              platform::gfx::Result::Ok);
    // The source is opaque, so the top byte may be unused padding. Forcing it to FF compares the
    // colour alone.
    EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[0] | 0xFF000000u, 0xFFFF0000u);
    texture->GetTexture()->UnlockRect(0);

    manager.Release(texture);
    EXPECT_EQ(texture->GetTexture(), nullptr) << "unloaded by the last release";
}

TEST_F(TextureFromFileTest, AMissingFileIsNullAndNamesTheFile)
{
    EXPECT_EQ(manager.Get<tessel::TextureFromFile>("absent.dds", true), nullptr);
    EXPECT_EQ(manager.Count(), 0u);
    // Get reports failure only as null, so the error text is read from a texture loaded directly,
    // with the full path spelled out.
    tessel::TextureFromFile byHand;
    EXPECT_FALSE(byHand.Load(folder + "absent.dds"));
    EXPECT_NE(byHand.GetLastError().find("absent.dds"), std::string::npos);
}

TEST_F(TextureFromFileTest, WithoutADeviceNothingLoads)
{
    ResourceManager bare;
    // The file exists and its full path is given, so the lack of a device is what makes this fail.
    // The media path flag is false because `bare` was given no media path.
    EXPECT_EQ(bare.Get<tessel::TextureFromFile>(folder + "red.dds", false), nullptr);
}

}  // namespace
