// The render-node factory over a catalogue a test writes: which type each request finds, the node it builds
// from the type, the default node, and what a broken catalogue or type script gives.
#include "LevelsFixture.h"

#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"
#include "core/Renderer/ObjectType.h"

#include <map>
#include <memory>

namespace {

using levelstest::LevelsTest;
using levelstest::StdoutOf;
namespace fs = std::filesystem;

// The text of a type script that sets every global, less the one named by `omit`.
std::string TypeScript(const std::string& name, int resourceType, int typeIndex, const std::string& omit = "",
                       const std::string& mesh = "arrow.x", const std::string& material = "defaultMaterial.lua")
{
    // Each value is Lua source, so strings carry their own quotes. The type index is written into
    // the capsule: index 6 puts the top at y = 8 and makes the radius 0.7, so a test can tell from
    // a node's capsule which type index made it. Resource type 3 leads to a skinned mesh and 2 to
    // a static one.
    const std::map<std::string, std::string> globals = {
        {"objectName", "\"" + name + "\""},
        {"resourceType", std::to_string(resourceType)},
        {"objectType", std::to_string(typeIndex)},
        {"unitEditorVersion", "1.0"},
        {"isCollidable", "true"},
        {"isMovable", "false"},
        {"isClamped", "true"},
        {"resourceName1", "\"" + mesh + "\""},
        {"resourceName2", "\"[Not Set]\""},
        {"resourceName3", "\"[Not Set]\""},
        {"shaderFileName", "\"[Not Set]\""},
        {"luaFileName", "\"" + material + "\""},
        {"ambient", "Vector4(0.1, 0.2, 0.3, 1)"},
        {"diffuse", "Vector4(1, 1, 1, 1)"},
        {"specular", "Vector4(0, 0, 0, 1)"},
        {"specularPower", "8"},
        {"texture1", "\"a.dds\""},
        {"texture2", "\"[Not Set]\""},
        {"texture3", "\"[Not Set]\""},
        {"capsuleP0", "Vector3(0, 0.5, 0)"},
        {"capsuleP1", "Vector3(0, " + std::to_string(typeIndex + 2) + ", 0)"},
        {"capsuleR", "0." + std::to_string(typeIndex + 1)},
    };
    std::string text;
    // The default omit is empty and equals no key, so the script is then complete. The keys come
    // out in alphabetical order, which does no harm as no assignment uses another.
    for (const auto& [key, value] : globals)
        if (key != omit)
            text += key + " = " + value + "\n";
    return text;
}

// The place in this list is a type's index, counted from 0: MELEE is 1, POWER_CELL 6 and SCENERY
// 8, matching the objectType numbers the scripts below set.
constexpr const char* kTypeNames = "HERO\nMELEE\nRANGED\nAIR\nCHANNELER\nBASE\nPOWER_CELL\nRESOURCE_NODE\nSCENERY\n";

// Writes a small catalogue into the scratch folder: a hero and a melee type for each faction, one
// power cell and one static object. RANGED, AIR and the rest are absent, so requests for them end
// at the default node. The factory is a singleton, and each test loads it itself with InitFactory,
// after replacing whatever scripts it wants different.
class RenderNodeFactoryTest : public LevelsTest {
protected:
    void SetUp() override
    {
        // The base makes the scratch folder empty, so it must run before the first script is
        // written.
        LevelsTest::SetUp();
        WriteScratch("_objectTypes.dat", kTypeNames);
        WriteScratch("RobotHero.lua", TypeScript("RobotHero", 3, 0, "", "robot_quade.x", "skinnedMaterial.lua"));
        WriteScratch("RobotMelee.lua", TypeScript("RobotMelee", 3, 1));
        WriteScratch("ZombieHero.lua", TypeScript("ZombieHero", 3, 0));
        WriteScratch("ZombieMelee.lua", TypeScript("ZombieMelee", 3, 1));
        WriteScratch("Cell.lua", TypeScript("Cell", 2, 6, "", "power_cell.x", "structureMaterial.lua"));
        WriteScratch("Stump.lua", TypeScript("Stump", 2, 8, "", "dead_tree.x", "structureMaterial.lua"));
        WriteCatalogue("{ \"RobotHero.lua\", \"RobotMelee.lua\" }", "{ \"ZombieHero.lua\", \"ZombieMelee.lua\" }",
                       "{ \"Cell.lua\" }", "{ \"Stump.lua\" }");
    }

    void TearDown() override
    {
        // The nodes give their resources back while the renderer fixture is still up; the base's
        // TearDown takes that down and closes Lua.
        nodes.clear();
        LevelsTest::TearDown();
    }

    // Each argument is the text of a Lua table and goes into the script unchanged. The three
    // game-object lists share one global, while the static types have their own. Calling it again
    // replaces the catalogue.
    void WriteCatalogue(const std::string& robots, const std::string& zombies, const std::string& none,
                        const std::string& statics)
    {
        WriteScratch("GameObjects.lua", "gameObjects = { robots = " + robots + ", zombies = " + zombies +
                                            ", none = " + none + " }\nstaticObjects = " + statics + "\n");
    }

    std::string InitFactory()
    {
        return StdoutOf([&] { Factory().Init(ScratchFolder().c_str()); });
    }

    // Keeps the node for the test's end, giving its resources back then.
    tessel::RenderNode* Keep(tessel::RenderNode* node)
    {
        // Null passes through unrecorded, so a request expected to fail can be wrapped too.
        if (node != nullptr)
            nodes.emplace_back(node);
        return node;
    }

    int Enum(const char* name) const { return Lua().GetGlobalInt(name); }

    // The node's resources are released through the node itself, so this has to come before the
    // delete.
    struct NodeDeleter {
        void operator()(tessel::RenderNode* node) const
        {
            node->ReleaseResources();
            delete node;
        }
    };
    std::vector<std::unique_ptr<tessel::RenderNode, NodeDeleter>> nodes;
};

// The type a node was made from, by its capsule's top (the type index plus 2 in these scripts).
float CapsuleTop(tessel::RenderNode* node)
{
    // A node without a capsule gives -1, which matches no expected top: those are 2.6 or a type
    // index plus 2.
    return node != nullptr && node->GetCapsule() != nullptr ? node->GetCapsule()->p1.y : -1.0f;
}

// The default node's capsule top. Types from the scripts have whole-number tops, so 2.6 cannot be
// mistaken for one of them.
constexpr float kDefaultTop = 2.6f;

TEST_F(RenderNodeFactoryTest, RequestsFindTheirTypeByFactionAndClass)
{
    ASSERT_EQ(InitFactory(), "");
    struct Case {
        const char* faction;  // a Lua global, or null for a value none of the factions has
        const char* objectClass;
        float expectedTop;
    };
    const Case cases[] = {
        {"FACTION_ROBOT", "CLASS_HERO_UNIT", 2.0f},
        {"FACTION_ROBOT", "CLASS_MELEE_UNIT", 3.0f},
        {"FACTION_ZOMBIE", "CLASS_HERO_UNIT", 2.0f},
        {"FACTION_ZOMBIE", "CLASS_MELEE_UNIT", 3.0f},
        {nullptr, "CLASS_MELEE_UNIT", 3.0f},          // an unknown faction looks among the zombies
        {"FACTION_ROBOT", nullptr, 3.0f},             // an unknown class asks for MELEE
        {"NO_FACTION", "CLASS_POWER_CELL", 8.0f},
        {"FACTION_ROBOT", "CLASS_RANGED_UNIT", kDefaultTop},  // not in the catalogue: the default node
        {"NO_FACTION", "CLASS_ENERGY_NODE", kDefaultTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faction ? c.faction : "unknown") + " " + (c.objectClass ? c.objectClass : "?"));
        const int faction = c.faction ? Enum(c.faction) : 77;
        const int objectClass = c.objectClass ? Enum(c.objectClass) : 99;
        tessel::RenderNode* node = Keep(Factory().CreateGameObjectNode(faction, objectClass, false));
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(CapsuleTop(node), c.expectedTop);
        // The factory records the number it was asked with, so 77 stays 77 though the search went
        // to the zombies.
        EXPECT_EQ(Factory().Requests().back().faction, faction);
    }
}

TEST_F(RenderNodeFactoryTest, CategoriesAreReadInAnyLetterCaseStaticNamesExactly)
{
    InitFactory();
    // The category may be singular or plural, and a static request ignores the class: MODEL is no
    // type name, yet Stump is found, with its top at 8 + 2 = 10. Stump in small letters is not
    // found, and a category the factory does not know, such as scenery, ends at the default node
    // too.
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("robot", "hero", "", false))), 2.0f);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("Zombies", "Melee", "", false))), 3.0f);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("none", "power_cell", "", false))), 8.0f);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("static", "MODEL", "Stump", false))), 10.0f);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("STATIC", "MODEL", "stump", false))), kDefaultTop);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("scenery", "HERO", "", false))), kDefaultTop);
}

TEST_F(RenderNodeFactoryTest, AModelNodeTakesTheTypesMeshEffectFlagsAndCapsule)
{
    InitFactory();
    // The last argument asks for a model. The cast gives null for a null or plain node alike, and
    // the ASSERT stops the test before it is used.
    auto* hero = dynamic_cast<tessel::ModelNode*>(
        Keep(Factory().CreateGameObjectNode(Enum("FACTION_ROBOT"), Enum("CLASS_HERO_UNIT"), true)));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->kind, tessel::RenderNode::kSkinnedMesh);
    ASSERT_NE(hero->animatedMesh, nullptr);
    // rfind from position 0 tests only for the prefix, so the name may go on after the file name;
    // the static mesh below is compared whole.
    EXPECT_EQ(hero->animatedMesh->GetName().rfind("../../media/robot_quade.x", 0), 0u) << hero->animatedMesh->GetName();
    EXPECT_EQ(hero->staticMesh, nullptr);
    ASSERT_NE(hero->effect, nullptr);
    EXPECT_EQ(hero->effect->GetName(), "skinnedMaterial");
    EXPECT_TRUE(hero->usesSceneAtmosphere);
    EXPECT_TRUE(hero->collidable);
    EXPECT_FALSE(hero->movable);
    EXPECT_TRUE(hero->clamped);
    const math::Capsule* capsule = hero->GetCapsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->p0, math::Vector3(0, 0.5f, 0));
    EXPECT_EQ(capsule->p1, math::Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(capsule->radius, 0.1f);

    auto* cell = dynamic_cast<tessel::ModelNode*>(Keep(Factory().CreateNode("NONE", "POWER_CELL", "", true)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, tessel::RenderNode::kStaticMesh);
    ASSERT_NE(cell->staticMesh, nullptr);
    EXPECT_EQ(cell->staticMesh->GetName(), "../../media/power_cell.x");
    ASSERT_NE(cell->effect, nullptr);
    EXPECT_EQ(cell->effect->GetName(), "structureMaterial");
}

TEST_F(RenderNodeFactoryTest, WithoutAModelANodeHasTheBoundsAndFlagsButNoMeshOrEffect)
{
    InitFactory();
    // Without a model the factory makes a node that is no ModelNode, though the type's resource
    // type 3 stands for a skinned mesh; flags and capsule still come from the type's script.
    tessel::RenderNode* node = Keep(Factory().CreateNode("ROBOTS", "HERO", "", false));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(dynamic_cast<tessel::ModelNode*>(node), nullptr);
    EXPECT_EQ(node->effect, nullptr);
    EXPECT_EQ(node->kind, tessel::RenderNode::kPlain);
    EXPECT_TRUE(node->visible);
    EXPECT_TRUE(node->renderable);
    EXPECT_FLOAT_EQ(node->shadowRadius, 0.75f);
    EXPECT_TRUE(node->collidable);
    EXPECT_FALSE(node->movable);
    EXPECT_TRUE(node->clamped);
    EXPECT_FLOAT_EQ(CapsuleTop(node), 2.0f);
}

TEST_F(RenderNodeFactoryTest, TheDefaultNodeIsTheArrowWithTheDefaultMaterial)
{
    InitFactory();
    // AIR has a line in the type names but no robot script, so the search fails and the default is
    // made.
    auto* node = dynamic_cast<tessel::ModelNode*>(Keep(Factory().CreateNode("ROBOT", "AIR", "", true)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, tessel::RenderNode::kStaticMesh);
    ASSERT_NE(node->staticMesh, nullptr);
    EXPECT_EQ(node->staticMesh->GetName(), "../../media/arrow.x");
    ASSERT_NE(node->effect, nullptr);
    EXPECT_EQ(node->effect->GetName(), "defaultMaterial");
    // Movable tells the default apart from the script types, which all set isMovable to false.
    EXPECT_TRUE(node->collidable && node->movable && node->clamped);
    const math::Capsule* capsule = node->GetCapsule();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->p0, math::Vector3(0, 0, 0));
    EXPECT_EQ(capsule->p1, math::Vector3(0, 2.6f, 0));
    EXPECT_FLOAT_EQ(capsule->radius, 1.0f);
}

TEST_F(RenderNodeFactoryTest, AResourceTypeThatIsNoMeshKindGivesNoModelNodeAndSaysWhy)
{
    // Must be replaced before InitFactory, which reads the scripts. The type itself loads; 5 is
    // refused only when a model is asked for.
    WriteScratch("RobotMelee.lua", TypeScript("RobotMelee", 5, 1));
    InitFactory();
    tessel::RenderNode* node = nullptr;
    const std::string output = StdoutOf([&] {
        node = Keep(Factory().CreateGameObjectNode(Enum("FACTION_ROBOT"), Enum("CLASS_MELEE_UNIT"), true));
    });
    EXPECT_EQ(node, nullptr);
    EXPECT_NE(output.find("RobotMelee.lua"), std::string::npos) << output;
    EXPECT_NE(output.find("resource type 5"), std::string::npos) << output;
    // The authority needs no mesh: it still gets the bounds.
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateGameObjectNode(Enum("FACTION_ROBOT"),
                                                                    Enum("CLASS_MELEE_UNIT"), false))),
                    3.0f);
}

TEST_F(RenderNodeFactoryTest, ATypeScriptThatLeavesAGlobalOutIsNamedAndLeftOutInsteadOfInheritingIt)
{
    // The zombie hero's script runs after the robot scripts, which all set capsuleR.
    WriteScratch("ZombieHero.lua", TypeScript("ZombieHero", 3, 0, "capsuleR"));
    // Type scripts set plain globals in one Lua state, so a value a script leaves out could come
    // from a script run before it.
    const std::string output = InitFactory();
    EXPECT_NE(output.find("ZombieHero.lua"), std::string::npos) << output;
    EXPECT_NE(output.find("capsuleR (a number)"), std::string::npos) << output;
    ASSERT_EQ(Factory().GetZombieTypes().size(), 1u);
    EXPECT_EQ(Factory().GetZombieTypes()[0].GetObjectName(), "ZombieMelee");
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("ZOMBIE", "HERO", "", false))), kDefaultTop);
    // The record of the script was cleared after it was read: nothing of it is left in the Lua globals.
    EXPECT_EQ(Lua().GetGlobalString("objectName"), "");
    EXPECT_EQ(Lua().GetGlobalFloat("capsuleR"), 0.0f);
}

TEST_F(RenderNodeFactoryTest, ATypeScriptWithAValueOfTheWrongKindOrAnErrorIsLeftOut)
{
    // The added line runs after the full set, so 7 replaces the Vector3 and the check meets a
    // number.
    WriteScratch("RobotHero.lua", TypeScript("RobotHero", 3, 0) + "capsuleP1 = 7\n");
    WriteScratch("RobotMelee.lua", "objectName = \n");
    const std::string output = InitFactory();
    EXPECT_NE(output.find("capsuleP1 (a Vector3)"), std::string::npos) << output;
    EXPECT_NE(output.find("RobotMelee.lua did not run"), std::string::npos) << output;
    EXPECT_TRUE(Factory().GetRobotTypes().empty());
    EXPECT_EQ(Factory().GetZombieTypes().size(), 2u);
}

TEST_F(RenderNodeFactoryTest, AScriptListedTwiceIsReadIntoBothCategories)
{
    WriteCatalogue("{ \"RobotHero.lua\" }", "{ \"RobotHero.lua\" }", "{}", "{ \"RobotHero.lua\" }");
    InitFactory();
    ASSERT_EQ(Factory().GetRobotTypes().size(), 1u);
    ASSERT_EQ(Factory().GetZombieTypes().size(), 1u);
    ASSERT_EQ(Factory().GetStaticTypes().size(), 1u);
    // The path is the folder and the listed name joined as they are, so the folder passed to Init
    // ends in a slash.
    EXPECT_EQ(Factory().GetZombieTypes()[0].GetScriptPath(), ScratchFolder() + "RobotHero.lua");
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("ZOMBIE", "HERO", "", false))), 2.0f);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("STATIC", "", "RobotHero", false))), 2.0f);
}

TEST_F(RenderNodeFactoryTest, TypeNamesWithCarriageReturnsStillMatch)
{
    WriteScratch("_objectTypes.dat", "HERO\r\nMELEE\r\nRANGED\r\nAIR\r\nCHANNELER\r\nBASE\r\nPOWER_CELL\r\n");
    InitFactory();
    ASSERT_EQ(Factory().GetTypeNames().size(), 7u);
    // A name that kept its carriage return would match no request, and the power cell below would
    // come out as the default 2.6 and not 8.
    EXPECT_EQ(Factory().GetTypeNames()[6], "POWER_CELL");
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("NONE", "POWER_CELL", "", false))), 8.0f);
}

TEST_F(RenderNodeFactoryTest, WithoutTheTypeNamesEveryGameObjectGetsTheDefaultNode)
{
    fs::remove(scratch / "_objectTypes.dat");
    const std::string output = InitFactory();
    EXPECT_NE(output.find("_objectTypes.dat cannot be read"), std::string::npos) << output;
    // The scripts still load, but a class cannot be matched to a type without the names.
    EXPECT_EQ(Factory().GetRobotTypes().size(), 2u);
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateGameObjectNode(Enum("FACTION_ROBOT"), Enum("CLASS_HERO_UNIT"),
                                                                    false))),
                    kDefaultTop);
    // Static types are found by their name, which needs no type names.
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("STATIC", "", "Stump", false))), 10.0f);
}

TEST_F(RenderNodeFactoryTest, ACatalogueThatFailsLeavesEveryRequestTheDefaultNode)
{
    WriteScratch("GameObjects.lua", "gameObjects = {");
    const std::string output = InitFactory();
    EXPECT_NE(output.find("GameObjects.lua did not run"), std::string::npos) << output;
    // A failed catalogue still counts as initialised, so requests get the default node; before any
    // Init they would get null.
    EXPECT_TRUE(Factory().IsInitialised());
    EXPECT_TRUE(Factory().GetRobotTypes().empty() && Factory().GetStaticTypes().empty());
    EXPECT_FLOAT_EQ(CapsuleTop(Keep(Factory().CreateNode("ROBOT", "HERO", "", false))), kDefaultTop);
}

TEST_F(RenderNodeFactoryTest, ANullFolderChangesNothing)
{
    InitFactory();
    // Leaves the folder and types of the first Init in place, where a missing catalogue would
    // empty them.
    Factory().Init(nullptr);
    EXPECT_EQ(Factory().GetFolder(), ScratchFolder());
    EXPECT_EQ(Factory().GetRobotTypes().size(), 2u);
}

TEST(ObjectTypeEffectName, IsTheMaterialFileLessItsLastFourCharacters)
{
    // Four characters are cut whatever they are: .txt goes like .lua, and a name of exactly four
    // becomes empty. Shorter names come back whole.
    EXPECT_EQ(tessel::ObjectType::EffectName("robotHero.lua"), "robotHero");
    EXPECT_EQ(tessel::ObjectType::EffectName("unit.txt"), "unit");
    EXPECT_EQ(tessel::ObjectType::EffectName("abc"), "abc");
    EXPECT_EQ(tessel::ObjectType::EffectName("abcd"), "");
    EXPECT_EQ(tessel::ObjectType::EffectName(""), "");
}

TEST(RenderNodeFactoryBeforeInit, GivesNullAndSaysSo)
{
    // A factory of its own, as the singleton may have been initialised by an earlier test.
    tessel::RenderNodeFactory factory;
    // A non-null start value, never dereferenced, so the null checked after the first call must
    // come from that call.
    tessel::RenderNode* node = reinterpret_cast<tessel::RenderNode*>(1);
    const std::string output = StdoutOf([&] { node = factory.CreateGameObjectNode(0, 0, false); });
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(output, "RenderNodeFactory not initialized!\n");
    EXPECT_EQ(StdoutOf([&] { node = factory.CreateNode("STATIC", "", "x", true); }),
              "RenderNodeFactory not initialized!\n");
    EXPECT_EQ(node, nullptr);
}

}  // namespace
