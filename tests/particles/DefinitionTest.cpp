// Definitions from the effects script: the keys read, the atlas cell, the shipped effects, and what happens to
// a broken script, a missing key, a key of the wrong type and an index outside the list.
#include "ParticleFixture.h"

#include <gtest/gtest.h>

using math::Vector3;
using particletest::ParticleTest;

namespace {

// Definition gives a complete script with working defaults and puts the test's own text after
// them, so a test states just the keys it cares about. Start loads the scripts in order, and the
// number in effectN.lua is also the index for GetDefinition. Tests about the list script itself
// skip Start and write into the tree before calling Init.
class DefinitionTest : public ParticleTest {};

TEST_F(DefinitionTest, EveryKeyLandsInItsField)
{
    // Neighbouring keys get different values, so two fields read from each other's keys would show
    // up: the four width and height changes, for instance, are 0.5, 0.6, 0.7 and 0.8.
    Start({Definition(R"(
PS_name = "probe"  PS_systemID = 12  PS_deathSystemID = 4  PS_texRow, PS_texCol = 2, 3
PS_emitterType = 5  PS_emitSpawnMin = Vector3(-1, -2, -3)  PS_emitSpawnMax = Vector3(1, 2, 3)  PS_emitSpawnRadius = 1.5
PS_emitCount, PS_emitRate, PS_emitterLifeTime, PS_emitterLiveForever = 7, 0.25, 3.5, true
PS_isCollidable, PS_isOrientedToVelocity = true, true
PS_lifeTimeMin, PS_lifeTImeMax = 0.5, 0.75  PS_force = Vector3(0, -9, 0)
PS_accelMin, PS_accelMax = Vector3(1, 1, 1), Vector3(2, 2, 2)
PS_velocityMin, PS_velocityMax = Vector3(-3, 0, 0), Vector3(3, 0, 0)  PS_speedMin, PS_speedMax = 2, 4
PS_rotateSpeedMin, PS_rotateSpeedMax = -1, 1
PS_colorMin, PS_colorMax = ColorRGBA(0.1, 0.2, 0.3, 0.4), ColorRGBA(0.5, 0.6, 0.7, 0.8)
PS_colorDT, PS_colorDTTime = ColorRGBA(-1, 0, 0, -0.5), 0.3
PS_widthMin, PS_widthMax, PS_heightMin, PS_heightMax = 0.1, 0.2, 0.3, 0.4
PS_widthDT, PS_heightDT, PS_widthDTTime, PS_heightDTTime = 0.5, 0.6, 0.7, 0.8
)")});
    ASSERT_EQ(manager.DefinitionCount(), 1u);
    const tessel::ParticleSystem& d = *manager.GetDefinition(0);
    EXPECT_EQ(d.name, "probe");
    // The id comes from the script and is not the place in the list: this definition says 12 but
    // sits at index 0.
    EXPECT_EQ(d.systemId, 12);
    EXPECT_EQ(d.deathSystemId, 4);
    EXPECT_EQ(d.emitterType, 5);
    EXPECT_EQ(d.spawnMin, Vector3(-1, -2, -3));
    EXPECT_EQ(d.spawnMax, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(d.spawnRadius, 1.5f);
    EXPECT_EQ(d.emitCount, 7);
    EXPECT_FLOAT_EQ(d.emitRate, 0.25f);
    EXPECT_FLOAT_EQ(d.emitterLifeTime, 3.5f);
    EXPECT_TRUE(d.emitterLivesForever);
    EXPECT_TRUE(d.collidable);
    EXPECT_TRUE(d.orientedToVelocity);
    EXPECT_FLOAT_EQ(d.lifeTimeMin, 0.5f);
    // The script sets this through PS_lifeTImeMax, with a capital I. Lua names are case-sensitive,
    // so the reader and the scripts must agree on that spelling.
    EXPECT_FLOAT_EQ(d.lifeTimeMax, 0.75f);
    EXPECT_EQ(d.force, Vector3(0, -9, 0));
    EXPECT_EQ(d.accelerationMin, Vector3(1, 1, 1));
    EXPECT_EQ(d.accelerationMax, Vector3(2, 2, 2));
    EXPECT_EQ(d.velocityMin, Vector3(-3, 0, 0));
    EXPECT_EQ(d.velocityMax, Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(d.speedMax, 4.0f);
    EXPECT_FLOAT_EQ(d.rotateSpeedMin, -1.0f);
    EXPECT_EQ(d.colourMin, tessel::ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(d.colourMax, tessel::ColorRGBA(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_EQ(d.colourChange, tessel::ColorRGBA(-1, 0, 0, -0.5f));
    EXPECT_FLOAT_EQ(d.colourChangeDelay, 0.3f);
    EXPECT_FLOAT_EQ(d.heightMax, 0.4f);
    EXPECT_FLOAT_EQ(d.heightChange, 0.6f);
    EXPECT_FLOAT_EQ(d.heightChangeDelay, 0.8f);
    // Row 2, column 3 of the 4 x 4 atlas, corners in the order (1, 1), (-1, 1), (-1, -1), (1, -1).
    const float expected[4][2] = {{1.0f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.75f}, {1.0f, 0.75f}};
    // A cell is 1/4 of the texture each way, so column 3 spans u from 0.75 to 1 and row 2 spans v
    // from 0.5 to 0.75. v runs downwards: corners with y = 1 take the smaller v, 0.5.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(d.atlas[i].u, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(d.atlas[i].v, expected[i][1]) << i;
    }
    EXPECT_EQ(manager.GetNumberOfSystems(), 1);
    EXPECT_EQ(manager.GetTextureName(), "Effects/particles.dds");
}

TEST_F(DefinitionTest, ABrokenDefinitionFallsBackToDefinitionZero)
{
    const std::string first = Definition("PS_name = 'first' PS_emitCount = 4");
    // Each entry spoils one thing in an otherwise complete script. Assigning nil removes a Lua
    // global, which makes the key missing. The text '0.5' is one that Lua's own conversions accept
    // as a number, so the reader has to check the actual type.
    const struct {
        const char* why;
        std::string script;
    } broken[] = {
        {"missing key", Definition("PS_speedMax = nil")},
        {"number as a string", Definition("PS_emitRate = '0.5'")},
        {"vector as a number", Definition("PS_force = 3")},
        {"colour as a vector", Definition("PS_colorMin = Vector3(1, 1, 1)")},
        {"flag as a number", Definition("PS_isCollidable = 1")},
        {"name as a number", Definition("PS_name = 5")},
        {"script that does not run", Definition("this is not Lua")},
    };
    // The list becomes the good script at 0, the seven broken ones at 1 to 7 and another good one
    // at 8, which is why broken[i] is looked up at i + 1 below.
    std::vector<std::string> scripts{first};
    for (const auto& b : broken)
        scripts.push_back(b.script);
    scripts.push_back(Definition("PS_name = 'last' PS_emitCount = 9"));
    testing::internal::CaptureStderr();
    Start(scripts);
    const std::string messages = testing::internal::GetCapturedStderr();
    // A broken script still takes up its slot. Dropping it would shift the later indices, and
    // spawns by number would then start the wrong effect.
    ASSERT_EQ(manager.DefinitionCount(), scripts.size());
    for (size_t i = 0; i < std::size(broken); ++i) {
        EXPECT_EQ(manager.GetDefinition(i + 1)->name, "first") << broken[i].why;
        EXPECT_EQ(manager.GetDefinition(i + 1)->emitCount, 4) << broken[i].why;
        EXPECT_NE(messages.find("effect" + std::to_string(i + 1) + ".lua"), std::string::npos) << broken[i].why;
    }
    EXPECT_EQ(manager.GetDefinition(scripts.size() - 1)->name, "last");  // the list's later indices stay put
    // For a bad key the report names the key as well as the file; these are the first two cases.
    EXPECT_NE(messages.find("PS_speedMax"), std::string::npos);
    EXPECT_NE(messages.find("PS_emitRate"), std::string::npos);
}

TEST_F(DefinitionTest, AKeyLeftOutIsMissingNotTheLastScriptsValue)
{
    // The third script never mentions PS_force: it must not take the second one's force.
    std::string third = Definition("PS_name = 'third'");
    const std::string line = "PS_force, PS_accelMin, PS_accelMax = Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0)";
    // The text must match the fixture's default line exactly. If that line is reworded, this stops
    // the test before replace is called with npos, which would throw.
    ASSERT_NE(third.find(line), std::string::npos);
    third.replace(third.find(line), line.size(), "PS_accelMin, PS_accelMax = Vector3(0, 0, 0), Vector3(0, 0, 0)");
    testing::internal::CaptureStderr();
    // The three outcomes can be told apart at index 2: -20 is the fallback to definition 0, while
    // 7 would be a global left over from the script run just before.
    Start({Definition("PS_force = Vector3(0, -20, 0)"), Definition("PS_force = Vector3(0, 7, 0)"), third});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.GetDefinition(1)->force, Vector3(0, 7, 0));
    EXPECT_EQ(manager.GetDefinition(2)->force, Vector3(0, -20, 0));  // reported, and definition 0 stands in
    EXPECT_NE(messages.find("effect2.lua"), std::string::npos);
    EXPECT_NE(messages.find("PS_force"), std::string::npos);
}

TEST_F(DefinitionTest, AnEntryThatIsNoFileNameKeepsItsPlace)
{
    tree.Write("Media/Effects/a.lua", Definition("PS_name = 'a'"));
    tree.Write("Media/Effects/c.lua", Definition("PS_name = 'c'"));
    // The middle entry is a number, which Lua would readily turn into the string "42", so the type
    // has to be checked here too. Its slot is filled from definition 0, and c.lua stays at index
    // 2.
    tree.Write("Media/Effects/Effects.lua", "ParticleEffects = { 'a.lua', 42, 'c.lua' }");
    testing::internal::CaptureStderr();
    manager.Init(nullptr);
    // This ends the capture and drops the text; the test makes no claim about the message.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(manager.DefinitionCount(), 3u);
    EXPECT_EQ(manager.GetDefinition(1)->name, "a");
    EXPECT_EQ(manager.GetDefinition(2)->name, "c");
}

TEST_F(DefinitionTest, AnIndexOutsideTheListSpawnsDefinitionZero)
{
    Start({Definition("PS_name = 'zero' PS_emitCount = 5"), Definition("PS_name = 'one'")});
    // With two definitions, 2 is the first index past the end. INT_MIN is the int whose negation
    // overflows, so a range check must not rely on negating the index.
    for (int index : {2, 99, -1, INT_MIN}) {
        tessel::ParticleEmitter* emitter = Spawn(index);
        ASSERT_FALSE(manager.IsStandIn(emitter)) << index;
        EXPECT_EQ(emitter->definition, manager.GetDefinition(0)) << index;
        EXPECT_EQ(emitter->emitCount, 5) << index;
    }
    // The last valid index still gets its own definition, so the fallback does not start one too
    // early.
    EXPECT_EQ(Spawn(1)->definition, manager.GetDefinition(1));
}

TEST_F(DefinitionTest, WithoutAnEffectsScriptThereAreNoEffectsAndSpawnsStillAnswer)
{
    testing::internal::CaptureStderr();
    manager.Init(nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Effects.lua"), std::string::npos);
    EXPECT_EQ(manager.DefinitionCount(), 0u);
    const Vector3 where(4, 5, 6);
    tessel::ParticleEmitter* emitter = manager.SpawnEmitter(3, &where, nullptr, true, false);
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(manager.IsStandIn(emitter));
    EXPECT_FALSE(emitter->alive);
    EXPECT_TRUE(emitter->HasHit());
    EXPECT_EQ(emitter->GetHitId(), -1);
    EXPECT_EQ(emitter->GetPosition(), where);
    EXPECT_FALSE(scene.Contains(emitter));
    manager.Update(0.1f, true);  // nothing to do, nothing breaks
}

TEST_F(DefinitionTest, AnEffectsScriptWithoutAListIsReported)
{
    // This script runs without error; what is wrong is the type of ParticleEffects, a string where
    // a table is expected. The report therefore has to name the variable.
    tree.Write("Media/Effects/Effects.lua", "ParticleEffects = 'sparks.lua'");
    testing::internal::CaptureStderr();
    manager.Init(nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ParticleEffects"), std::string::npos);
    EXPECT_EQ(manager.DefinitionCount(), 0u);
}

// The effects the game ships, read from the content tree as the programs read it.
class ShippedEffectsTest : public testing::Test {};

TEST_F(ShippedEffectsTest, EveryNumberTheWorldSpawnsIsDefinedAndReadsCleanly)
{
    // The Lua environment is one object shared by the whole process. Closing and reopening it
    // removes globals left by earlier tests, and the bindings are then registered in the new
    // state.
    tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
    lua.Close();
    lua.Init();
    tessel::RegisterEngineLuaBindings();
    // With a null buffer, getcwd allocates the string itself, hence the free at the end. The
    // working directory belongs to the whole process, so it is put back for the tests that follow.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(GM_SOURCE_DIR "/content/Bin/Server"), 0);
    tessel::ParticleSystemManager shipped;
    testing::internal::CaptureStderr();
    shipped.Init(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The loops below use fixed numbers up to 24, so a shorter list must stop the test here. A new
    // effect changes this count and also needs a place in the number lists below.
    ASSERT_EQ(shipped.DefinitionCount(), 25u);
    EXPECT_EQ(shipped.GetNumberOfSystems(), 25);
    for (size_t i = 0; i < shipped.DefinitionCount(); ++i) {
        const tessel::ParticleSystem& d = *shipped.GetDefinition(i);
        // In the shipped scripts the id must equal the index, so a deathSystemId from 0 to 24 also
        // names a place in the list.
        EXPECT_EQ(d.systemId, static_cast<int>(i));
        EXPECT_TRUE(d.deathSystemId == tessel::ParticleSystem::kNoDeathSystem ||
                    (d.deathSystemId >= 0 && d.deathSystemId < 25))
            << d.name;
        // Row and column count from 0 in the 4 x 4 atlas. A column of 4 would span u from 1 to
        // 1.25, outside the texture.
        EXPECT_GE(d.texRow, 0);
        EXPECT_LT(d.texRow, 4);
        EXPECT_GE(d.texCol, 0);
        EXPECT_LT(d.texCol, 4);
        EXPECT_LE(d.lifeTimeMin, d.lifeTimeMax) << d.name;
    }
    // Projectiles ride on their emitters: they collide, and outlive any flight (or live until their spell ends).
    for (int projectile = 9; projectile <= 16; ++projectile) {
        const tessel::ParticleSystem& d = *shipped.GetDefinition(static_cast<size_t>(projectile));
        EXPECT_TRUE(d.collidable) << d.name;
        EXPECT_TRUE(d.emitterLivesForever || d.emitterLifeTime >= 5.0f) << d.name;
    }
    // 13 and 16 are projectiles too: living forever satisfies the check above whatever their
    // emitterLifeTime says.
    for (int forever : {2, 3, 4, 5, 6, 13, 16, 19, 20, 21, 22, 23, 24})
        EXPECT_TRUE(shipped.GetDefinition(static_cast<size_t>(forever))->emitterLivesForever) << forever;
    // Nothing but projectiles collides: a fountain or a glow must never stop on the ground or on a unit.
    for (int other : {0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 24})
        EXPECT_FALSE(shipped.GetDefinition(static_cast<size_t>(other))->collidable) << other;
    shipped.Unload();
    lua.Close();
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

}  // namespace
