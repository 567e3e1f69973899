// The table of semantics: names and their order, look-up without regard to case, the type, context and
// once-a-frame flags of each group, and the byte size of each type.
#include "core/Renderer/DirectX/ShaderSemanticManager.h"
#include "core/Singleton.h"

#include <gtest/gtest.h>

namespace {

namespace F = tessel::SemanticFlag;

// The table is shared by all tests of the process. They only read it, so their order does not
// matter.
tessel::ShaderSemanticManager& Table() { return tessel::Singleton<tessel::ShaderSemanticManager>::Instance(); }

// Positions matter as well as names, because effect records hold a semantic as its index. A name
// inserted in the middle would move all those after it.
TEST(SemanticTable, HoldsEverySemanticAtItsIndex)
{
    const char* const expected[] = {
        "diffuse", "specular", "specularpower", "ambient", "emissive", "texture", "normal", "height", "refraction",
        "opacity", "environment", "environmentnormal", "fresnel", "position", "direction", "lightprojection",
        "lightumbra", "lightpenumbra", "lightrange", "lightfalloff", "attenuation", "transformarray",
        "vertinfluencecount", "fogcolor", "fogstart", "fogend", "world", "worldinverse", "worldinversetranspose",
        "worldview", "worldviewinverse", "worldviewinversetranspose", "worldviewprojection",
        "worldviewprojectioninverse", "worldviewprojectioninversetranspose", "view", "viewprojection", "viewinverse",
        "viewinversetranspose", "viewprojectioninverse", "viewprojectioninversetranspose", "projection",
        "projectioninverse", "projectioninversetranspose", "texturematrix", "worldviewtranspose",
        "viewprojectiontranspose", "worldtranspose", "viewtranspose", "betaray", "betadashray", "betamie",
        "betadashmie", "inscatteringscale", "extinctionscale", "betarayscale", "betadashmiescale", "hgg",
        "betarayplusmie", "oneoverbetarayplusmie", "atmosphereconstants", "termmultipliers", "sundirection",
        "suncolorintensity", "terrainreflectance", "viewportclipping", "rendercolortarget",
        "renderdepthstenciltarget", "cameraposition", "time", "elapsedtime"};
    // Both sizes are fatal checks because the loop indexes the expected names up to 70 and would
    // otherwise read past a shorter list.
    ASSERT_EQ(Table().GetTableSize(), 71);
    ASSERT_EQ(sizeof expected / sizeof expected[0], 71u);
    for (int i = 0; i < 71; ++i) {
        EXPECT_STREQ(Table().GetName(i), expected[i]) << i;
        // Looking up each name again also rules out duplicates: a name held twice would give the
        // same index both times and fail at one of them.
        EXPECT_EQ(Table().Find(expected[i]), i);
    }
    // The indices just outside the valid range of 0 to 70 give null.
    EXPECT_EQ(Table().GetName(71), nullptr);
    EXPECT_EQ(Table().GetName(-1), nullptr);
}

TEST(SemanticTable, NamesMatchWithoutRegardToCase)
{
    EXPECT_EQ(Table().Find("WORLDVIEWPROJECTION"), 32);
    EXPECT_EQ(Table().Find("SunDirection"), 62);
    // One letter short of a real name: a prefix is not a match, and the answer for an unknown name
    // is -1.
    EXPECT_EQ(Table().Find("worldviewprojectio"), -1);
    EXPECT_EQ(Table().Find(""), -1);
}

// What the table should say about one semantic. The type is given without the once-a-frame bit,
// which has its own field.
struct Group {
    const char* semantic;
    uint32_t type;
    uint32_t context;  // 0: none
    bool perFrame;
};

class SemanticGroups : public ::testing::TestWithParam<Group> {};

TEST_P(SemanticGroups, CarryTheirTypeContextAndRate)
{
    const Group& g = GetParam();
    const int index = Table().Find(g.semantic);
    // Fatal, because an unknown name gives -1 and the checks below use the index.
    ASSERT_GE(index, 0);
    // The once-a-frame bit is masked out, so that "fogcolor" compares equal to a plain Float4.
    EXPECT_EQ(Table().GetFlags(index) & F::TypeBits & ~F::PerFrame, g.type);
    // Checks the absence of the other contexts too. A context of 0 equals none of the three bits,
    // so such an entry must have none of them.
    for (uint32_t bit : {F::Material, F::Renderer, F::Atmosphere})
        EXPECT_EQ(Table().HasFlag(index, bit), bit == g.context) << std::hex << bit;
    EXPECT_EQ(Table().IsPerFrame(index), g.perFrame);
    // A value needs a context object; an entry without one gives none whatever it is handed.
    int object = 0;
    // Starts as a valid address, so that the null afterwards proves GetValue wrote it. The call
    // still returns true: having no value is not a failure.
    const void* value = &object;
    ASSERT_TRUE(Table().GetValue(nullptr, value, index));
    EXPECT_EQ(value, nullptr);
}

// A sample of the 71 entries, not the full table. Neighbours can differ in rate: "view" is not
// marked as once a frame, while "viewprojection" and "viewtranspose" are.
INSTANTIATE_TEST_SUITE_P(
    Table, SemanticGroups,
    ::testing::Values(Group{"diffuse", F::Float4, F::Material, false},
                      Group{"specularpower", F::Float, F::Material, false},
                      Group{"texture", F::Texture, 0, false}, Group{"fresnel", F::Float4, 0, false},
                      Group{"transformarray", F::MatrixArray, 0, false},
                      Group{"vertinfluencecount", F::Int, 0, false},
                      Group{"fogcolor", F::Float4, F::Renderer, true},
                      Group{"fogstart", F::Float, F::Renderer, true},
                      Group{"world", F::Matrix, F::Renderer, false},
                      Group{"worldviewprojection", F::Matrix, F::Renderer, false},
                      Group{"view", F::Matrix, F::Renderer, false},
                      Group{"viewprojection", F::Matrix, F::Renderer, true},
                      Group{"texturematrix", F::Matrix, F::Renderer, true},
                      Group{"worldviewtranspose", F::Matrix, F::Renderer, false},
                      Group{"viewtranspose", F::Matrix, F::Renderer, true},
                      Group{"betaray", F::Float3, F::Atmosphere, true},
                      Group{"inscatteringscale", F::Float, F::Atmosphere, true},
                      Group{"atmosphereconstants", F::Float4, F::Atmosphere, true},
                      Group{"terrainreflectance", F::Float3, F::Atmosphere, true},
                      Group{"cameraposition", F::Float3, 0, false},
                      Group{"elapsedtime", F::Float, 0, false}));

TEST(SemanticTable, GivesNoValuePastItsEnd)
{
    int context = 0;
    const void* value = &context;
    // An index outside the table returns false and leaves the pointer alone, unlike an entry
    // without a context, which returns true and sets it to null.
    EXPECT_FALSE(Table().GetValue(&context, value, 71));
    EXPECT_FALSE(Table().GetValue(&context, value, -1));
    EXPECT_EQ(value, &context) << "left as it was";
    EXPECT_FALSE(Table().HasFlag(71, F::Renderer));
}

TEST(SemanticTable, SizesEachTypeOfValue)
{
    // Bits beside the type do not change the size: Float4 stays 16 with PerFrame or Renderer
    // added. A matrix array gives the 64 bytes of one element, a texture gives 0, and two types at
    // once give 0 instead of 4 + 8.
    const struct {
        uint32_t flags;
        uint32_t bytes;
    } cases[] = {{F::Int, 4},          {F::Bool, 1},    {F::Float, 4},   {F::Float2, 8},
                 {F::Float3, 12},      {F::Float4, 16}, {F::Matrix, 64}, {F::Texture, 0},
                 {F::MatrixArray, 64}, {0, 4},          {1, 4},          {F::Float4 | F::PerFrame, 16},
                 {F::Float4 | F::Renderer, 16},         {F::Float | F::Float2, 0}};
    // The size depends on the flags alone, so the function is called without the table.
    for (const auto& c : cases)
        EXPECT_EQ(tessel::ShaderSemanticManager::TypeSize(c.flags), c.bytes) << std::hex << c.flags;
}

}  // namespace
