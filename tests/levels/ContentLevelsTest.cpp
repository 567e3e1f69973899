// The game's two levels on the null device, as the server loads them: the object map the environment reads is the
// one its image holds, every object stands on the ground, both players have their base, hero and squad far
// apart, and changing levels leaves nothing of the first.
#include "LevelsFixture.h"

#include "core/Math/Ray.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SkyDome.h"
#include "core/Renderer/Terrain.h"
#include "core/Resource.h"
#include "platform/gfx/ImageFile.h"

#include <cmath>
#include <map>
#include <set>

namespace {

using levelstest::LevelsTest;
namespace gfx = platform::gfx;

// Runs each test once per content level, with the level's file name as the parameter. SetUp
// prepares the catalogue and an empty environment but loads nothing: a test calls Load itself, and
// can therefore note the state before it. Environment, scene and captured errors are shared by the
// helpers and the test body.
class ContentLevelsTest : public LevelsTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        LevelsTest::SetUp();
        // The text is dropped here because the catalogue's own test already requires it to be
        // empty.
        levelstest::StdoutOf([] { Factory().Init("../Scripts/Objects/"); });
        environment = std::make_unique<tessel::Environment>(&scene);
    }

    void TearDown() override
    {
        // The environment was given the scene's address and uses the resources of the fixture, so
        // it goes before the base class tears down.
        environment.reset();
        LevelsTest::TearDown();
    }

    // Returns what the environment returns and leaves the stderr text of this one load in errors,
    // replacing that of the load before. Tests print it when the load fails.
    bool Load(const std::string& level)
    {
        ::testing::internal::CaptureStderr();
        const bool loaded = environment->Load(tessel::Environment::LevelPath(level));
        errors = ::testing::internal::GetCapturedStderr();
        return loaded;
    }

    // The ground's height under a point, as a node set onto it finds it; false where there is no ground.
    bool GroundUnder(float x, float z, float& y)
    {
        // A throwaway node is clamped to the terrain and its new height read back, so the result
        // comes from the same call that places nodes. When there is no ground, y is left as the
        // caller set it.
        tessel::Node probe;
        // The capsule matches the one scenery has, 2 high with radius 0.7, so that the probe's
        // height can be compared with a scenery node's.
        probe.SetCapsule(math::Capsule(math::Vector3(0, 0, 0), math::Vector3(0, 2, 0), 0.7f));
        probe.SetPosition(math::Vector3(x, 0.0f, z));
        if (!environment->GetTerrain()->ClampNode(probe))
            return false;
        y = probe.GetPosition().y;
        return true;
    }

    // Declared before the environment that points to it, so it is also destroyed after it.
    tessel::Scene scene;
    std::unique_ptr<tessel::Environment> environment;
    std::string errors;
};

// The image the level's object-map script names, read straight from its file.
gfx::Image ObjectMapImage(const std::string& level)
{
    // Cuts the four characters of ".lua" from the level's name to get its folder.
    const std::string folder = "../../Media/Levels/" + level.substr(0, level.size() - 4) + "/";
    gfx::Image image;
    gfx::ImageInfo info;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value. After a failed load the
    // caller's check of the width ends the test instead.
    EXPECT_EQ(gfx::LoadImageFile(folder + "objects.dds", image, info, error), gfx::Result::Ok) << error;
    return image;
}

TEST_P(ContentLevelsTest, LoadsWholeWithoutAComplaint)
{
    ASSERT_TRUE(Load(GetParam())) << errors;
    EXPECT_EQ(errors, "");
    ASSERT_NE(environment->GetSkyNode().dome, nullptr);
    for (tessel::ShaderEffect* effect : {environment->GetSkyNode().effect, environment->GetTerrainNode().effect}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->IsStandIn()) << effect->GetName();
    }
    EXPECT_NE(environment->GetTerrainNode().effect->GetName(), "terrainMaterial") << "each level its own ground";
}

// Works the object map out a second time from the pixels and compares it entry by entry, so a
// change of the formula or the order in the environment shows.
TEST_P(ContentLevelsTest, TheObjectMapIsTheImagesRedPixelsInImageOrder)
{
    ASSERT_TRUE(Load(GetParam())) << errors;
    const gfx::Image image = ObjectMapImage(GetParam());
    ASSERT_GT(image.Width(), 0u);
    // Positions are centred on the world: column 0 lies at -wx / 2, and the middle column at 0.
    const float wx = environment->GetTerrain()->GetWorldWidth(), wz = environment->GetTerrain()->GetWorldLength();
    std::vector<tessel::Environment::ObjectMapEntry> expected;
    // Rows outside, columns inside: the order is part of what is tested, since a match numbers its
    // objects by it.
    for (uint32_t r = 0; r < image.Height(); ++r)
        for (uint32_t c = 0; c < image.Width(); ++c) {
            // Red holds the object's code and green its owner. A pixel with red 0 gives no entry
            // even if green is set, and the flag is 3 for an owned object and 0 for scenery.
            const uint32_t argb = image.PixelArgb(c, r);
            const int red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF;
            if (red != 0)
                expected.push_back({static_cast<float>(c) / image.Width() * wx - wx / 2,
                                    static_cast<float>(r) / image.Height() * wz - wz / 2, red, green,
                                    static_cast<uint16_t>(green != 0 ? 3 : 0)});
        }
    const auto& map = environment->GetObjectMap();
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(map.size(), expected.size());
    for (size_t i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(map[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(map[i].z, expected[i].z);
        EXPECT_EQ(map[i].code, expected[i].code);
        EXPECT_EQ(map[i].owner, expected[i].owner);
        EXPECT_EQ(map[i].flag, expected[i].flag);
    }
}

TEST_P(ContentLevelsTest, EachPlayerHasABaseAHeroAndASquadFarFromTheOthers)
{
    ASSERT_TRUE(Load(GetParam())) << errors;
    // Reading a missing key creates a zero, so a unit the level lacks compares as 0 below.
    std::map<int, std::map<char, int>> counts;  // by owner, by code
    std::map<int, math::Vector3> bases;
    int spawned = 0;
    for (const auto& entry : environment->GetObjectMap()) {
        // Owner 0 marks scenery, which takes no id and is not counted.
        if (entry.owner == 0)
            continue;
        SCOPED_TRACE(std::string(1, static_cast<char>(entry.code)) + " of " + std::to_string(entry.owner));
        EXPECT_GE(entry.code, 'F');
        EXPECT_LE(entry.code, 'M');
        EXPECT_TRUE(entry.owner == 1 || entry.owner == 2 || entry.owner == 255);
        // A match gives ids in the map's order, and a hero's id travels in a signed byte.
        if (entry.code == 'I')
            EXPECT_LT(spawned, 128);
        // Raised after the hero's check, so the first owned object is number 0 and a hero may be
        // number 127 at most.
        ++spawned;
        ++counts[entry.owner][static_cast<char>(entry.code)];
        if (entry.code == 'L')
            bases[entry.owner] = math::Vector3(entry.x, 0, entry.z);
    }
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        EXPECT_EQ(counts[player]['L'], 1);
        EXPECT_EQ(counts[player]['I'], 1);
        for (char unit : {'F', 'G', 'H', 'J'})
            EXPECT_GE(counts[player][unit], 1) << unit;
        // Energy nodes and power cells belong to owner 255, not to a player.
        EXPECT_EQ(counts[player]['K'] + counts[player]['M'], 0);
    }
    EXPECT_GE(counts[255]['K'], 2) << "energy nodes";
    EXPECT_GE(counts[255]['M'], 1) << "power cells";
    // Both bases were stored with y 0, so this is the distance along the ground.
    EXPECT_GT(math::Vector3Length(bases[1] - bases[2]), 400.0f);
    EXPECT_GE(environment->GetStaticObjects().size(), 20u) << "scenery";
}

TEST_P(ContentLevelsTest, EveryObjectStandsOnTheGround)
{
    ASSERT_TRUE(Load(GetParam())) << errors;
    // Covers owned objects as well, for which the environment makes no node; the second loop can
    // only look at scenery.
    for (const auto& entry : environment->GetObjectMap()) {
        float y = 0.0f;
        EXPECT_TRUE(GroundUnder(entry.x, entry.z, y)) << "no ground under (" << entry.x << ", " << entry.z << ")";
    }
    const std::vector<tessel::RenderNode*>& scenery = environment->GetStaticObjects();
    size_t scenic = 0;
    for (const auto& entry : environment->GetObjectMap())
        scenic += entry.owner == 0;
    // An entry whose code has no type would be skipped while loading and make the two numbers
    // differ.
    EXPECT_EQ(scenery.size(), scenic) << "every scenery code has its type";
    for (tessel::RenderNode* node : scenery) {
        const math::Vector3 p = node->GetPosition();
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
        float ground = 0.0f;
        ASSERT_TRUE(GroundUnder(p.x, p.z, ground));
        // The node must stand where a probe set down at the same x and z comes to rest.
        EXPECT_NEAR(p.y, ground, 1e-3f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_FALSE(node->clamped);
    }
}

TEST_P(ContentLevelsTest, LoadingTheOtherLevelAfterUnloadLeavesNothingOfThisOne)
{
    const std::string first = GetParam();
    const std::string other = first == levelstest::ContentLevels()[0] ? levelstest::ContentLevels()[1]
                                                                      : levelstest::ContentLevels()[0];
    // Counted before the first load, so whatever the fixture itself has cached is not mistaken for
    // a leftover.
    const size_t cachedBefore = Resources().Count();
    ASSERT_TRUE(Load(first)) << errors;
    const std::vector<tessel::RenderNode*> firstScenery = environment->GetStaticObjects();
    // Kept only to compare addresses after Unload; the test does not read through it again.
    const tessel::Terrain* firstGround = environment->GetTerrain();
    environment->Unload();
    EXPECT_TRUE(scene.GetNodes().empty());
    EXPECT_EQ(Resources().Count(), cachedBefore) << "every node, mesh, texture and effect given back";
    ASSERT_TRUE(Load(other)) << errors;
    EXPECT_NE(environment->GetTerrain(), firstGround);
    EXPECT_FALSE(Resources().IsCached(firstGround));
    const std::string firstName = first.substr(0, first.size() - 4);
    EXPECT_EQ(environment->GetTerrain()->GetHeightMapName().find(firstName), std::string::npos);
    // Accounts for each node in the scene as the sky, the ground or a piece of the second level's
    // scenery. Anything else must have stayed behind from the first.
    for (tessel::Node* node : scene.GetNodes()) {
        const bool ours = node == &environment->GetSkyNode() || node == &environment->GetTerrainNode() ||
                          std::find(environment->GetStaticObjects().begin(), environment->GetStaticObjects().end(),
                                    node) != environment->GetStaticObjects().end();
        EXPECT_TRUE(ours) << "a node left in the scene";
    }
    environment->Unload();
    EXPECT_EQ(Resources().Count(), cachedBefore);
}

INSTANTIATE_TEST_SUITE_P(Levels, ContentLevelsTest, ::testing::ValuesIn(levelstest::ContentLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Names the tests after the level without ".lua", because GoogleTest
                             // accepts no dot in a parameter's name.
                             return info.param.substr(0, info.param.size() - 4);
                         });

}  // namespace
