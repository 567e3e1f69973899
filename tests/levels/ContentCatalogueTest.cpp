// The game's own object-type catalogue: every faction and class gets the node of its type, with the mesh, the
// material, the flags and the capsule the content gives it, on the client (with a model) and on the authority.
#include "LevelsFixture.h"

#include "core/Renderer/DirectX/AnimatedMesh.h"
#include "core/Renderer/DirectX/ShaderEffect.h"
#include "core/Renderer/DirectX/StaticMesh.h"
#include "core/Renderer/ModelNode.h"

#include <memory>

namespace {

using levelstest::LevelsTest;
using levelstest::StdoutOf;

// Each test gets the factory initialised anew from the object scripts, with the text Init printed
// kept in a string. The two tests of game objects walk the same table of expected values and turn
// its names into numbers through the Lua state. One asks the factory for nodes with a model and
// the other for nodes without, so client and authority are held to the same capsules.
class ContentCatalogueTest : public LevelsTest {
protected:
    void SetUp() override
    {
        LevelsTest::SetUp();
        // Only what Init writes to stdout is kept. An empty string is the passing result, which
        // the first test requires.
        output = StdoutOf([] { Factory().Init("../Scripts/Objects/"); });
    }

    std::string output;
};

// One row per object type. The faction and class are names of Lua globals, looked up while the
// test runs, so a renumbering in the scripts needs no change here.
struct Expected {
    const char* faction;
    const char* objectClass;
    const char* mesh;
    // Decides three expectations at once: the node's kind, which of its two mesh pointers is read,
    // and the name of its effect.
    bool skinned;
    // Compared on the client's model only; the authority's test looks at the capsule alone.
    bool movable;
    float top;     // the capsule's upper end
    float radius;
};

// Six robot rows, six zombie rows and two without a faction, the same numbers the first test
// expects from the factory. A new type needs a row here as well as a higher count there, since the
// counts alone don't check its mesh or capsule.
const Expected kTypes[] = {
    {"FACTION_ROBOT", "CLASS_HERO_UNIT", "robot_quade.x", true, true, 3.4f, 1.0f},
    {"FACTION_ROBOT", "CLASS_MELEE_UNIT", "robot_scrapper.x", true, true, 2.4f, 1.0f},
    {"FACTION_ROBOT", "CLASS_RANGED_UNIT", "robot_gunner.x", true, true, 2.6f, 1.0f},
    {"FACTION_ROBOT", "CLASS_FLYING_UNIT", "robot_nautilus.x", true, true, 2.6f, 1.0f},
    {"FACTION_ROBOT", "CLASS_ENERGY_UNIT", "robot_crawler.x", true, true, 1.4f, 1.0f},
    {"FACTION_ROBOT", "CLASS_MAIN_BASE", "robot_base.x", false, false, 7.0f, 4.5f},
    {"FACTION_ZOMBIE", "CLASS_HERO_UNIT", "zombie_kai.x", true, true, 3.1f, 1.0f},
    {"FACTION_ZOMBIE", "CLASS_MELEE_UNIT", "zombie_brawler.x", true, true, 2.6f, 1.0f},
    {"FACTION_ZOMBIE", "CLASS_RANGED_UNIT", "zombie_flinger.x", true, true, 2.7f, 1.0f},
    {"FACTION_ZOMBIE", "CLASS_FLYING_UNIT", "zombie_imp.x", true, true, 2.4f, 1.0f},
    {"FACTION_ZOMBIE", "CLASS_ENERGY_UNIT", "zombie_maggot.x", true, true, 0.9f, 1.0f},
    {"FACTION_ZOMBIE", "CLASS_MAIN_BASE", "zombie_base.x", false, false, 5.8f, 4.5f},
    {"NO_FACTION", "CLASS_POWER_CELL", "power_cell.x", false, false, 0.8f, 0.5f},
    {"NO_FACTION", "CLASS_ENERGY_NODE", "energy_node.x", false, false, 3.1f, 1.5f},
};

TEST_F(ContentCatalogueTest, EveryScriptIsReadWithoutAComplaint)
{
    EXPECT_EQ(output, "");
    EXPECT_EQ(Factory().GetRobotTypes().size(), 6u);
    EXPECT_EQ(Factory().GetZombieTypes().size(), 6u);
    EXPECT_EQ(Factory().GetFactionlessTypes().size(), 2u);
    // The static types are counted again through their Lua codes in the last test, which must also
    // come to six.
    EXPECT_EQ(Factory().GetStaticTypes().size(), 6u);
}

TEST_F(ContentCatalogueTest, EveryFactionAndClassGetsTheMeshEffectFlagsAndCapsuleOfItsType)
{
    for (const Expected& e : kTypes) {
        SCOPED_TRACE(std::string(e.faction) + " " + e.objectClass);
        std::unique_ptr<tessel::RenderNode> node;
        // Captured per row, so that a complaint made while creating one node is reported under
        // that faction and class.
        const std::string said = StdoutOf([&] {
            node.reset(Factory().CreateGameObjectNode(Lua().GetGlobalInt(e.faction), Lua().GetGlobalInt(e.objectClass),
                                                      true));
        });
        EXPECT_EQ(said, "");
        // A null node and a node of another type both end up null here, and the assertion then
        // ends the whole test, leaving later rows unchecked.
        auto* model = dynamic_cast<tessel::ModelNode*>(node.get());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->kind, e.skinned ? tessel::RenderNode::kSkinnedMesh : tessel::RenderNode::kStaticMesh);
        // The casts give both branches one common type, which the conditional expression needs. A
        // mesh of the wrong sort shows up as null in the pointer read.
        const tessel::Resource* mesh = e.skinned ? static_cast<tessel::Resource*>(model->animatedMesh)
                                                 : static_cast<tessel::Resource*>(model->staticMesh);
        ASSERT_NE(mesh, nullptr);
        // A skinned mesh is a copy of its own per node, named after the file with the copy's number.
        EXPECT_EQ(mesh->GetName().rfind(std::string("../../media/") + e.mesh, 0), 0u) << mesh->GetName();
        ASSERT_NE(model->effect, nullptr);
        EXPECT_EQ(model->effect->GetName(), e.skinned ? "skinnedMaterial" : "structureMaterial");
        EXPECT_FALSE(model->effect->IsStandIn());
        EXPECT_NE(model->effect->GetMaterialTexture(0), nullptr) << "the meshes' palette";
        EXPECT_TRUE(model->usesSceneAtmosphere);
        EXPECT_EQ(model->movable, e.movable);
        EXPECT_TRUE(model->clamped);
        const math::Capsule* capsule = model->GetCapsule();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FLOAT_EQ(capsule->p1.y, e.top);
        EXPECT_FLOAT_EQ(capsule->radius, e.radius);
        // Must come before the end of the loop body, where the unique_ptr deletes the node.
        model->ReleaseResources();
    }
}

TEST_F(ContentCatalogueTest, TheAuthoritysNodesCarryTheSameBoundsWithoutAMesh)
{
    for (const Expected& e : kTypes) {
        SCOPED_TRACE(std::string(e.faction) + " " + e.objectClass);
        std::unique_ptr<tessel::RenderNode> node(
            Factory().CreateGameObjectNode(Lua().GetGlobalInt(e.faction), Lua().GetGlobalInt(e.objectClass), false));
        ASSERT_NE(node, nullptr);
        // A null node would pass this cast check too, which is why the node itself is asserted
        // first.
        EXPECT_EQ(dynamic_cast<tessel::ModelNode*>(node.get()), nullptr);
        EXPECT_EQ(node->effect, nullptr);
        ASSERT_NE(node->GetCapsule(), nullptr);
        EXPECT_FLOAT_EQ(node->GetCapsule()->p1.y, e.top);
        EXPECT_FLOAT_EQ(node->GetCapsule()->radius, e.radius);
    }
}

TEST_F(ContentCatalogueTest, EveryStaticObjectOfTheLevelsHasItsType)
{
    // Runs the script in the test's Lua state, so that the StaticObjectType globals can be read
    // directly.
    ASSERT_EQ(Lua().DoFile(Factory().GetFolder() + "StaticObjects.lua"), 0);
    int named = 0;
    // The codes that fit in one byte of the object map's image. Zero is left out because a red
    // value of 0 means no object there.
    for (int code = 1; code < 256; ++code) {
        const std::string type = Lua().GetGlobalString("StaticObjectType_" + std::to_string(code));
        if (type.empty())
            continue;
        SCOPED_TRACE(type);
        ++named;
        // The letters 'F' to 'M' are 70 to 77, so a static type with code 72 would clash with 'H',
        // while 100 is free.
        EXPECT_TRUE(code < 'F' || code > 'M') << "code " << code << " is a game object's letter";
        std::unique_ptr<tessel::RenderNode> node(Factory().CreateNode("STATIC", "MODEL", type, true));
        auto* model = dynamic_cast<tessel::ModelNode*>(node.get());
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->staticMesh, nullptr);
        EXPECT_NE(model->staticMesh->GetName(), "../../media/arrow.x") << "found by its object name";
        model->ReleaseResources();
    }
    EXPECT_EQ(named, 6);
}

}  // namespace
