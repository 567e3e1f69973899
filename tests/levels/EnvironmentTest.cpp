// The level environment over levels a test writes: the object map read from its image, the scenery set onto the
// ground, the sky dome, the level names it refuses, the levels it cannot load whole, and what Unload gives back.
#include "FixtureLevel.h"

#include "core/Math/Camera.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/Environment.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SkyDome.h"
#include "core/Renderer/Terrain.h"
#include "platform/gfx/Effect.h"

#include <cmath>

namespace {

using levelstest::FixtureLevel;
using levelstest::FixtureLevelTest;
using levelstest::FixturePixel;
namespace fs = std::filesystem;

// Outside the letters 'F' to 'M' (70 to 77), so it can't be taken for a game object.
constexpr uint8_t kRock = 100;  // StaticObjectType_100 of the content

// A test describes a level in a FixtureLevel, writes it to disk with WriteLevel and then loads it
// through the environment. SetUp initialises the object types first, which the scenery codes need.
// The scene, the environment and the errors of the latest load are what the tests then look at.
class EnvironmentTest : public FixtureLevelTest {
protected:
    void SetUp() override
    {
        FixtureLevelTest::SetUp();
        StdoutOf([] { Factory().Init("../Scripts/Objects/"); });
        environment = std::make_unique<tessel::Environment>(&scene);
    }

    void TearDown() override
    {
        // Destroyed while the scene and the fixture's resources still exist, since it puts nodes
        // in the one and holds references to the other.
        environment.reset();
        FixtureLevelTest::TearDown();
    }

    // Keeps the stderr text of this load in errors, whether it succeeds or not, so tests can look
    // for the reported name in it.
    bool Load(const FixtureLevel& level)
    {
        ::testing::internal::CaptureStderr();
        const bool loaded = environment->Load(level.Path());
        errors = ::testing::internal::GetCapturedStderr();
        return loaded;
    }

    // Takes a plain function pointer, so only a lambda without captures can be passed.
    static std::string StdoutOf(void (*call)()) { return levelstest::StdoutOf(call); }

    // Has to stay above the environment, which keeps a pointer to it: members are destroyed in
    // reverse order.
    tessel::Scene scene;
    std::unique_ptr<tessel::Environment> environment;
    std::string errors;
};

TEST_F(EnvironmentTest, TheObjectMapHoldsAnEntryPerRedPixelInImageOrderAtItsWorldPosition)
{
    // 256 pixels of height map at 8 units: a world 257 x 8 = 2056 units across.
    FixtureLevel level;
    level.heightSide = 256;
    // Listed out of image order on purpose. Each pixel is column, row, red and green; sorted by
    // row they come out as (0, 0), (40, 20), (32, 32), (7, 33) and (63, 63), while (5, 0) has red
    // 0 and drops out.
    level.pixels = {{63, 63, 'L', 2}, {0, 0, 'I', 1}, {32, 32, 'K', 255}, {5, 0, 0, 7}, {40, 20, kRock, 0},
                    {7, 33, 70, 2}};
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    const auto& map = environment->GetObjectMap();
    ASSERT_EQ(map.size(), 5u);  // red 0 gives no entry
    // One pixel step is 2056 / 64 = 32.125 units. Pixel (40, 20) therefore lies at 40 x 32.125 -
    // 1028 = 257 and 20 x 32.125 - 1028 = -385.5.
    struct Expected {
        float x, z;
        int code, owner;
        uint16_t flag;
    };
    // Pixel (c, r) lies at (c / 64 x 2056 - 1028, r / 64 x 2056 - 1028).
    const Expected expected[] = {{-1028.0f, -1028.0f, 'I', 1, 3},
                                 {257.0f, -385.5f, kRock, 0, 0},
                                 {0.0f, 0.0f, 'K', 255, 3},
                                 {-803.125f, 32.125f, 70, 2, 3},
                                 {995.875f, 995.875f, 'L', 2, 3}};
    for (size_t i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(map[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(map[i].z, expected[i].z);
        EXPECT_EQ(map[i].code, expected[i].code);
        EXPECT_EQ(map[i].owner, expected[i].owner);
        EXPECT_EQ(map[i].flag, expected[i].flag);
    }
    // Only the entry without owner is scenery: an owned code of a static type makes no node.
    EXPECT_EQ(environment->GetStaticObjects().size(), 1u);
}

TEST_F(EnvironmentTest, SceneryStandsOnTheGroundWhereTheMapPutsItAndIsClampedNoMore)
{
    FixtureLevel level;  // the ramp: one byte (one unit, at height scale 255) per grid column
    // The world is 520 units across here, so column 10 lies at 10 / 64 x 520 - 260 = -178.75, and
    // the ramp is about 9.66 high there. Three different columns give three different heights, so
    // a node left at a fixed height fails.
    level.pixels = {{10, 30, kRock, 0}, {50, 12, kRock, 0}, {33, 40, 101, 0}};
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    ASSERT_EQ(environment->GetStaticObjects().size(), 3u);
    for (tessel::RenderNode* node : environment->GetStaticObjects()) {
        const math::Vector3 p = node->GetPosition();
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.z));
        EXPECT_TRUE(scene.Contains(node));
        // The collision triangles stand at (gx - 32) * 8.00002 along x, and the ramp's height is gx there.
        EXPECT_NEAR(p.y, p.x / 8.00002f + 32.0f, 1e-3f);
        // The height is settled once while loading; the flag is cleared afterwards so that the
        // node isn't set onto the ground again.
        EXPECT_FALSE(node->clamped);
        ASSERT_NE(node->GetCapsule(), nullptr);
        EXPECT_EQ(node->GetCapsule()->p1, math::Vector3(0, 2, 0));
        EXPECT_FLOAT_EQ(node->GetCapsule()->radius, 0.7f);
    }
    // The first node is a rock, since code 101 has the highest row of the three and so comes last
    // in image order.
    auto* rock = dynamic_cast<tessel::ModelNode*>(environment->GetStaticObjects()[0]);
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(rock->staticMesh, nullptr);
    EXPECT_EQ(rock->staticMesh->GetName(), "../../media/rock_large.x");
}

TEST_F(EnvironmentTest, ASceneryCodeWithoutAStaticTypeIsNamedAndLeftOut)
{
    FixtureLevel level;
    // Code 99 has no type while its neighbour has one, which shows that the unknown code costs
    // only its own node.
    level.pixels = {{10, 30, 99, 0}, {12, 30, kRock, 0}};
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    // The map still holds both entries: it lists what the image says, whether or not a node could
    // be made of it.
    EXPECT_EQ(environment->GetObjectMap().size(), 2u);
    EXPECT_EQ(environment->GetStaticObjects().size(), 1u);
    EXPECT_NE(errors.find("sets no StaticObjectType_99"), std::string::npos) << errors;
}

TEST_F(EnvironmentTest, TheLevelFillsTheSceneWithSkyGroundAndAtmosphere)
{
    FixtureLevel level;
    // Appended to the fixture's own environment script, so its sky keys stay and only the sun and
    // the turbidity are set. The sun's angle is read back below.
    level.environment += "Theta = 0.5\nTurbidity = 3\n";
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    EXPECT_EQ(environment->GetPath(), level.Path());
    EXPECT_TRUE(scene.Contains(&environment->GetSkyNode()));
    EXPECT_TRUE(scene.Contains(&environment->GetTerrainNode()));
    // The scene keeps the terrain node in a pointer of its own besides the node list, so both have
    // to be checked.
    EXPECT_EQ(scene.GetTerrainNode(), &environment->GetTerrainNode());
    EXPECT_EQ(scene.GetAtmosphere(), environment->GetAtmosphere());
    EXPECT_FLOAT_EQ(environment->GetAtmosphere()->GetSun().theta, 0.5f);
    ASSERT_NE(environment->GetTerrain(), nullptr);
    EXPECT_FLOAT_EQ(environment->GetTerrain()->GetWorldWidth(), 65 * 8.0f);
    ASSERT_NE(environment->GetTerrainNode().effect, nullptr);
    EXPECT_EQ(environment->GetTerrainNode().effect->GetName(), "terrainMaterial");
    tessel::SkyNode& sky = environment->GetSkyNode();
    ASSERT_NE(sky.dome, nullptr);
    ASSERT_NE(sky.effect, nullptr);
    EXPECT_EQ(sky.effect->GetName(), "skyMaterial");
    EXPECT_EQ(sky.kind, tessel::RenderNode::kSky);
    EXPECT_TRUE(sky.usesSceneAtmosphere && environment->GetTerrainNode().usesSceneAtmosphere);
    // The sky must be neither pulled down onto the terrain nor hit by collision tests.
    EXPECT_FALSE(sky.clamped || sky.collidable);
}

TEST_F(EnvironmentTest, TheSkyDomeIsStripsFromTheZenithTo135Degrees)
{
    FixtureLevel level;
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    tessel::SkyDome* dome = environment->GetSkyNode().dome;
    ASSERT_NE(dome, nullptr);
    // The dome is 16 strips side by side around the vertical axis, each running from the top
    // downwards in 9 pairs of vertices: 16 x 18 = 288.
    ASSERT_EQ(dome->GetVertexCount(), 288u);  // 16 rings of 2 x (8 + 1)
    const platform::gfx::VertexBuffer* buffer = dome->GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    // A vertex takes 32 bytes, that is 8 floats, which is the stride of the pointer arithmetic
    // below.
    ASSERT_EQ(buffer->Size(), 288u * 32u);
    const float* v = reinterpret_cast<const float*>(buffer->Data());
    for (uint32_t ring = 0; ring < 16; ++ring) {
        SCOPED_TRACE(ring);
        // Skips 18 vertices of 8 floats for each strip before this one: strip 2 starts at float
        // 288.
        const float* first = v + ring * 18 * 8;
        EXPECT_NEAR(first[0], 0.0f, 1e-3f);
        // At the zenith the horizontal radius counts for nothing, so each strip starts at the same
        // point, 2000 up.
        EXPECT_FLOAT_EQ(first[1], 2000.0f);
        EXPECT_NEAR(first[2], 0.0f, 1e-3f);
        const float* last = first + 17 * 8;  // the second vertex of the ring's last pair, at 135 degrees
        // The second vertex of a pair lies on the strip's far edge, hence ring + 1. The last strip
        // ends at a full turn and closes the dome.
        const float azimuth = 6.2831855f * static_cast<float>(ring + 1) / 16.0f;
        EXPECT_NEAR(last[0], 5000.0f * std::sin(2.3561945f) * std::cos(azimuth), 0.05f);
        // The cosine of 135 degrees is negative, so the rim lies about 1414 units below the
        // centre, and its horizontal radius is about 3536. The dome thus reaches well below the
        // horizon.
        EXPECT_NEAR(last[1], 2000.0f * std::cos(2.3561945f), 0.05f);
        EXPECT_NEAR(last[2], 5000.0f * std::sin(2.3561945f) * std::sin(azimuth), 0.05f);
        for (int k = 3; k < 6; ++k)
            EXPECT_EQ(last[k], 0.0f);
        EXPECT_FLOAT_EQ(first[6], 1.0f);  // straight up: u = 1 / 1^5
        EXPECT_NEAR(first[7], 0.05f * 190000.0f, 0.1f);
    }
    renderer->GetDevice()->BeginScene();
    // Cleared right before the draw, so that the entries counted below come from the dome alone.
    Log().Clear();
    EXPECT_EQ(dome->Draw(), platform::gfx::Result::Ok);
    renderer->GetDevice()->EndScene();
    // Asserted because the loop takes the first sixteen entries of the log by index.
    ASSERT_EQ(Log().Count(platform::gfx::DrawLogKind::Draw), 16u);
    for (size_t ring = 0; ring < 16; ++ring) {
        const platform::gfx::DrawCall& call = Log().Entries()[ring].call;
        EXPECT_EQ(call.primitive, platform::gfx::PrimitiveType::TriangleStrip);
        // A strip of 18 vertices makes 18 - 2 = 16 triangles.
        EXPECT_EQ(call.primitiveCount, 16u);
        EXPECT_EQ(call.startVertex, ring * 18u);
    }
}

TEST_F(EnvironmentTest, TheSkyDomeIsMadeAgainAfterTheDeviceIsLostAndReset)
{
    FixtureLevel level;
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    tessel::SkyDome* dome = environment->GetSkyNode().dome;
    // A copy of the bytes, because losing the device drops the buffer they lie in.
    const std::vector<uint8_t> before(dome->GetVertexBuffer()->Data(),
                                      dome->GetVertexBuffer()->Data() + dome->GetVertexBuffer()->Size());
    Resources().OnLostDevice();
    EXPECT_EQ(dome->GetVertexBuffer(), nullptr);
    EXPECT_FALSE(dome->IsDeviceReady());
    // While the device is lost, drawing has to report a failure and not touch the missing buffer.
    EXPECT_NE(dome->Draw(), platform::gfx::Result::Ok);
    Resources().OnResetDevice();
    ASSERT_NE(dome->GetVertexBuffer(), nullptr);
    const std::vector<uint8_t> after(dome->GetVertexBuffer()->Data(),
                                     dome->GetVertexBuffer()->Data() + dome->GetVertexBuffer()->Size());
    // Equal byte for byte: the dome must remember the sizes it was made with, as nothing passes
    // them in again on reset.
    EXPECT_EQ(after, before);
}

// A sky that can't be built is reported but does not fail the load: ground, object map and scenery
// must be there as usual. This differs from a broken terrain or object map, which makes the whole
// load fail.
TEST_F(EnvironmentTest, SkyValuesThatMakeNoDomeLeaveTheLevelWithoutASky)
{
    struct Case {
        const char* name;
        const char* environment;
    };
    // One case for each way to miss a dome: no values, too few or no sides, far too many sides, a
    // negative radius, and a script with a syntax error.
    const Case cases[] = {
        {"NoKeys", "-- nothing\n"},
        {"TooFewThetaSides", "ThetaSides = 2\nPhiSides = 8\nRadiusHoriz = 5000\nRadiusUp = 2000\n"},
        {"NoPhiSides", "ThetaSides = 16\nPhiSides = 0\nRadiusHoriz = 5000\nRadiusUp = 2000\n"},
        {"HugeSides", "ThetaSides = 100000\nPhiSides = 100000\nRadiusHoriz = 5000\nRadiusUp = 2000\n"},
        {"NegativeRadius", "ThetaSides = 16\nPhiSides = 8\nRadiusHoriz = -5\nRadiusUp = 2000\n"},
        {"FailsToRun", "ThetaSides = \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureLevel level;
        // Each case is a level with a folder of its own, loaded without an Unload in between. The
        // counts below would grow from case to case if Load kept anything of the level before.
        level.name = c.name;
        level.pixels = {{20, 20, kRock, 0}, {30, 30, 'I', 1}};
        level.environment = c.environment;
        WriteLevel(level);
        ASSERT_TRUE(Load(level)) << errors;
        EXPECT_NE(errors.find("has no sky"), std::string::npos) << errors;
        EXPECT_EQ(environment->GetSkyNode().dome, nullptr);
        EXPECT_NE(environment->GetTerrain(), nullptr);
        EXPECT_EQ(environment->GetObjectMap().size(), 2u);
        EXPECT_EQ(environment->GetStaticObjects().size(), 1u);
    }
}

TEST_F(EnvironmentTest, OnlyABareNameOfTheLevelListIsLoaded)
{
    FixtureLevel level;
    WriteLevel(level);
    // A level file that is not in the list, and one outside the levels folder.
    AddLevel("Unlisted.lua", "");
    std::ofstream(scratch / "Outside.lua") << "";
    // Some of these lead to a file that exists, even to the listed level itself, and are refused
    // for their spelling: a detour through "..", a different case, a backslash. The entry with a
    // length of 31 is the 30 characters of the listed path plus a zero byte, which a constructor
    // from a plain C string would have cut off. The last one is a device with no end of file.
    const std::string refused[] = {"../../Media/Levels/../Levels/Fixture.lua",
                                   "../../Media/Levels/Fixture/Terrain.lua",
                                   "../../Media/Levels/Unlisted.lua",
                                   "../../Media/Levels/fixture.lua",
                                   "../../Media/Levels/Fixture.lua.bak",
                                   "../../Media/Levels/",
                                   "../../Media/Levels/..\\Fixture.lua",
                                   std::string("../../Media/Levels/Fixture.lua\0x", 31),
                                   (scratch / "Outside.lua").string(),
                                   "Fixture.lua",
                                   "/dev/zero"};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(environment->Load(path));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The wording matters: a path that was accepted and then failed to load would also return
        // false, but without this text.
        EXPECT_NE(said.find("is refused"), std::string::npos) << said;
        EXPECT_TRUE(scene.GetNodes().empty());
    }
    std::string reason;
    // The check can be asked by itself, with the bare name and no folder; the reason is filled in
    // when it says no.
    EXPECT_TRUE(tessel::Environment::CheckLevelName("Fixture.lua", reason)) << reason;
    for (const std::string& level : levelstest::ContentLevels())
        EXPECT_TRUE(tessel::Environment::CheckLevelName(level, reason)) << reason;
    EXPECT_FALSE(tessel::Environment::CheckLevelName("Unlisted.lua", reason));
    EXPECT_NE(reason.find("not a level of the level list"), std::string::npos) << reason;
    // The name after the slash is on the list, so this shows that a path is turned down before or
    // apart from the lookup, with a reason of its own.
    EXPECT_FALSE(tessel::Environment::CheckLevelName("a/Fixture.lua", reason));
    EXPECT_NE(reason.find("bare file name"), std::string::npos) << reason;
    // The list's spelling of the folder is not the only one that finds it.
    ASSERT_TRUE(environment->Load("../../media/levels/Fixture.lua")) << environment->GetLastError();
}

// Each case spoils one file of a level that is otherwise complete, and expects the load to name
// that file or key, both on stderr and in GetLastError, and to undo whatever it had already built.
TEST_F(EnvironmentTest, ALevelThatCannotBeLoadedWholeIsNamedAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        const char* file;      // the file of the level's folder replaced ("" for the level file itself)
        const char* text;      // its new content (null: removed)
        const char* reported;  // what the error names
    };
    const Case cases[] = {
        {"LevelFails", "", "TerrainScript = ", "Fixture.lua"},
        {"LevelLacksAKey", "", "TerrainScript = 'x'\nTerrainMaterial = 'y'\nEnvironmentScript = 'z'\n",
         "sets no ObjectMapScript"},
        {"TerrainScriptFails", "Terrain.lua", "HeightScale = ", "Fixture/Terrain.lua"},
        {"HeightMapMissing", "height.dds", nullptr, "Fixture/Terrain.lua"},
        {"TreeMissing", "terrain.bvh", nullptr, "Fixture/Terrain.lua"},
        {"TreeBroken", "terrain.bvh", "\x05\x00\x00\x00garbage", "Fixture/Terrain.lua"},
        {"ObjectMapScriptFails", "ObjectMap.lua", "ObjectMapTexture = ", "Fixture/ObjectMap.lua"},
        {"ObjectMapScriptNamesNothing", "ObjectMap.lua", "-- no image\n", "sets no ObjectMapTexture"},
        {"ObjectMapImageMissing", "objects.dds", nullptr, "Fixture/objects.dds"},
        {"ObjectMapImageBroken", "objects.dds", "DDS nonsense", "Fixture/objects.dds"},
    };
    // Taken once before the loop, so a resource leaked by one case also makes the following ones
    // fail.
    const size_t cachedBefore = Resources().Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureLevel level;
        level.pixels = {{20, 20, kRock, 0}, {30, 30, 'I', 1}};
        // Writes the complete level again under the same name, which mends what the previous case
        // broke.
        WriteLevel(level);
        // The level file lies outside the level's folder and has to be replaced through AddLevel.
        // For the files in the folder, a null text means the file is deleted, and any other text
        // becomes its content.
        if (c.file[0] == '\0') {
            AddLevel(level.File(), c.text);
        } else if (c.text == nullptr) {
            fs::remove(LevelsFolder() / level.name / c.file);
        } else {
            Overwrite(level, c.file, c.text);
        }
        EXPECT_FALSE(Load(level));
        EXPECT_NE(errors.find(c.reported), std::string::npos) << errors;
        EXPECT_NE(environment->GetLastError().find(c.reported), std::string::npos) << environment->GetLastError();
        EXPECT_TRUE(scene.GetNodes().empty());
        // The scene's own pointer to the ground is cleared apart from the node list, and would
        // dangle if a failed load left it set.
        EXPECT_EQ(scene.GetTerrainNode(), nullptr);
        EXPECT_TRUE(environment->GetObjectMap().empty());
        EXPECT_TRUE(environment->GetStaticObjects().empty());
        // An empty path tells that no level is loaded, so a failed one must not leave its name
        // here.
        EXPECT_EQ(environment->GetPath(), "");
        EXPECT_EQ(Resources().Count(), cachedBefore);
    }
}

TEST_F(EnvironmentTest, UnloadTakesEveryNodeOutAndGivesEveryResourceBack)
{
    FixtureLevel level;
    level.pixels = {{20, 20, kRock, 0}, {22, 20, 101, 0}, {30, 30, 'I', 1}};
    WriteLevel(level);
    // Counted after the level is written but before it is loaded, so the difference is what the
    // load itself fetched.
    const size_t cachedBefore = Resources().Count();
    ASSERT_TRUE(Load(level)) << errors;
    // Makes sure the comparison after Unload means something: the load did add resources.
    EXPECT_GT(Resources().Count(), cachedBefore);
    EXPECT_EQ(scene.GetNodes().size(), 4u);  // sky, ground, two pieces of scenery
    environment->Unload();
    EXPECT_TRUE(scene.GetNodes().empty());
    EXPECT_EQ(scene.GetTerrainNode(), nullptr);
    EXPECT_EQ(scene.GetDecalRenderer(), nullptr);
    EXPECT_TRUE(environment->GetObjectMap().empty());
    EXPECT_TRUE(environment->GetStaticObjects().empty());
    EXPECT_EQ(environment->GetSkyNode().dome, nullptr);
    EXPECT_EQ(environment->GetTerrain(), nullptr);
    EXPECT_EQ(Resources().Count(), cachedBefore);
    // The atmosphere stays the scene's for the next level.
    EXPECT_EQ(scene.GetAtmosphere(), environment->GetAtmosphere());
    // The same environment can load again after Unload, and ends with the same four nodes and no
    // doubles.
    ASSERT_TRUE(Load(level)) << errors;
    EXPECT_EQ(scene.GetNodes().size(), 4u);
}

TEST_F(EnvironmentTest, AGoneEnvironmentLeavesNoEffectOrSceneWithItsAtmosphere)
{
    FixtureLevel level;
    WriteLevel(level);
    ASSERT_TRUE(Load(level)) << errors;
    // Another holder of the sky's effect keeps it after the level goes.
    tessel::ShaderEffect* sky = Resources().Get<tessel::ShaderEffect>("skyMaterial", false);
    // Culling passes the scene's atmosphere on to the effects of its nodes, which the next line
    // confirms. Without this step the effect would have nothing to let go of later.
    scene.Cull(nullptr);
    EXPECT_EQ(sky->GetAtmosphere(), environment->GetAtmosphere());
    environment->Unload();
    // Unload alone leaves the atmosphere with the scene, so it is the destructor that has to clear
    // it from both the scene and the effect. Both outlive the environment here.
    environment.reset();
    EXPECT_EQ(scene.GetAtmosphere(), nullptr);
    EXPECT_EQ(sky->GetAtmosphere(), nullptr);
    // Gives back the test's own reference, which kept the effect alive past the environment.
    Resources().Release(sky);
}

// Needs no level on disk: the test makes the dome, the node and the scene by hand.
class SkyNodeTest : public levelstest::LevelsTest {};

TEST_F(SkyNodeTest, TheSkyIsDrawnAroundTheCameraOncePerPassAndNotWithoutItsParts)
{
    tessel::SkyDome* dome = Resources().Get<tessel::SkyDome>(tessel::SkyDome::kResourceName, true);
    ASSERT_NE(dome, nullptr);
    // Twelve strips of 6 + 1 pairs, so each strip has 14 vertices and draws 12 triangles.
    ASSERT_TRUE(dome->Init(300.0f, 100.0f, 12, 6));
    tessel::SkyNode sky(dome);
    sky.effect = Resources().Get<tessel::ShaderEffect>("skyMaterial", false);
    ASSERT_NE(sky.effect, nullptr);
    tessel::Scene scene;
    scene.AddNode(&sky);
    math::Camera camera;
    camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
    // The second point is the eye, the first the one looked at; the expected world matrix below is
    // built from the eye.
    camera.LookAt(math::Vector3(0, 0, 0), math::Vector3(10, 40, -30), math::Vector3(0, 1, 0));
    renderer->LookThrough(&camera);
    // Counts only triangle strips of exactly 12 triangles, the shape of this dome's strips, so
    // that other draws of the frame don't disturb the number.
    auto strips = [&] {
        size_t count = 0;
        for (const auto& entry : Log().Entries())
            count += entry.kind == platform::gfx::DrawLogKind::Draw &&
                     entry.call.primitive == platform::gfx::PrimitiveType::TriangleStrip &&
                     entry.call.primitiveCount == 12u;
        return count;
    };
    Log().Clear();
    renderer->RenderFrame(&scene);
    // The dome draws its 12 strips once in each pass of the effect.
    EXPECT_EQ(strips(), 12u * sky.effect->GetPassCount());
    // The dome went through world x view x projection with its world at the eye, lowered a little.
    const math::Matrix4 world = math::Matrix4Translation(10.0f, 40.0f - 40.0f * 0.0005f, -30.0f);
    const math::Matrix4 expected =
        math::Matrix4Multiply(math::Matrix4Multiply(world, renderer->GetView()), renderer->GetProjection());
    // Reads back the value the effect was left with after the frame, which is the matrix the sky
    // was drawn with.
    platform::gfx::Effect& values = *sky.effect->GetEffect();
    const platform::gfx::ParameterHandle handle = values.GetParameterByName("wvp");
    ASSERT_TRUE(handle);
    math::Matrix4 wvp;
    values.GetValue(handle, &wvp, sizeof wvp);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&wvp.m[0][0])[i], (&expected.m[0][0])[i], 1e-4f) << i;

    // Takes away one part per round and keeps the other two: the dome in round 0, the effect in
    // round 1, the camera in round 2. The frame must still be rendered, just without the sky.
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        tessel::SkyNode lacking(missing == 0 ? nullptr : dome);
        lacking.effect = missing == 1 ? nullptr : sky.effect;
        renderer->SetCamera(missing == 2 ? nullptr : &camera);
        // A new scene, since the first one still holds the complete sky node, whose strips would
        // be counted too.
        tessel::Scene alone;
        alone.AddNode(&lacking);
        Log().Clear();
        renderer->RenderFrame(&alone);
        EXPECT_EQ(strips(), 0u);
    }
    // The camera is a local variable of this test, so the renderer must let go of it before it
    // disappears.
    renderer->SetCamera(nullptr);
}

}  // namespace
