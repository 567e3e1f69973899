// The level generator's parts: the layout text it reads (and the line it names for text that is no layout), the
// ground it shapes, and the object map it fills, with the rules every level's map keeps.
#include "HeightField.h"
#include "LevelLayout.h"
#include "ObjectMapPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using levelgen::HeightField;
using levelgen::LevelLayout;
using levelgen::ObjectMapPlan;

constexpr const char* kPlayers = "place base p1 0 -40\nplace hero p1 0 -30\nplace base p2 0 40\nplace hero p2 0 30\n";

TEST(LevelLayoutTest, ReadsEveryCommandWithCommentsAndBlankLines)
{
    LevelLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Parse("# a level\nmaps 64 32\n\nground 7  # everywhere\nrim 20 10\nhill 1 2 3 4\n"
                             "ridge 1 2 3 4 5 -6\nplateau 0 0 10 5\nnoise 2 30 9\n"
                             "place node neutral 5 6\nline melee p2 3 0 0 10 20\nscenery Rock 1 1\n"
                             "scatter Rock 4 11 -10 -10 10 10\n",
                             error))
        << error;
    EXPECT_EQ(layout.heightMapSide, 64u);
    EXPECT_EQ(layout.objectMapSide, 32u);
    EXPECT_FLOAT_EQ(layout.ground, 7.0f);
    // Shapes keep the order of the text: rim, hill, ridge, plateau, noise, so index 2 is the ridge
    // and its sixth value the rise of -6.
    ASSERT_EQ(layout.shapes.size(), 5u);
    EXPECT_EQ(layout.shapes[2].kind, levelgen::Shape::Ridge);
    EXPECT_FLOAT_EQ(layout.shapes[2].values[5], -6.0f);
    ASSERT_EQ(layout.placements.size(), 4u);
    EXPECT_EQ(layout.placements[0].code, 'K');
    EXPECT_EQ(layout.placements[0].owner, 255);
    // A line spreads its objects evenly from the first point to the second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.placements[1 + i].code, 'H');
        EXPECT_EQ(layout.placements[1 + i].owner, 2);
        EXPECT_FLOAT_EQ(layout.placements[1 + i].x, 5.0f * i);
        EXPECT_FLOAT_EQ(layout.placements[1 + i].z, 10.0f * i);
        EXPECT_EQ(layout.placements[1 + i].line, 11);
    }
    ASSERT_EQ(layout.scenery.size(), 1u);
    ASSERT_EQ(layout.scatters.size(), 1u);
    EXPECT_EQ(layout.scatters[0].seed, 11u);
}

TEST(LevelLayoutTest, TextThatIsNoLayoutNamesItsLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A bad argument gives the same usage message whether it is missing, no number, not finite, a
    // fraction for a count, or out of range. Leading blank lines still count, as the last case
    // shows.
    const Case cases[] = {
        {"ground 1\nmountain 1 2 3\n", "line 2: \"mountain\" is no layout command"},
        {"hill 1 2 3\n", "line 1: \"hill\" takes X Z RADIUS RISE"},
        {"hill 1 2 3 x\n", "line 1: \"hill\" takes X Z RADIUS RISE"},
        {"hill 1 2 3 nan\n", "line 1: \"hill\" takes X Z RADIUS RISE"},
        {"place dragon p1 0 0\n", "line 1: \"place\" takes WHAT OWNER X Z"},
        {"place hero p3 0 0\n", "line 1: \"place\" takes WHAT OWNER X Z"},
        {"line melee p1 0 0 0 1 1\n", "line 1: \"line\" takes WHAT OWNER COUNT X1 Z1 X2 Z2"},
        {"line melee p1 2.5 0 0 1 1\n", "line 1: \"line\" takes WHAT OWNER COUNT X1 Z1 X2 Z2"},
        {"maps 0 64\n", "line 1: \"maps\" takes HEIGHT_MAP_SIDE OBJECT_MAP_SIDE"},
        {"scatter Rock 3 -1 0 0 1 1\n", "line 1: \"scatter\" takes NAME COUNT SEED X1 Z1 X2 Z2"},
        {"\n\nscenery Rock 1\n", "line 3: \"scenery\" takes NAME X Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelLayout layout;
        std::string error;
        EXPECT_FALSE(layout.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(HeightFieldTest, ShapesRaiseLevelAndDigTheGround)
{
    // 65 pixels of 2 units: pixel (px, pz) stands at ((px - 33) * 2, (pz - 33) * 2).
    HeightField ground(65, 2.0f, 2.0f, 10.0f);
    EXPECT_FLOAT_EQ(ground.WorldX(33), 0.0f);
    // The shapes are spaced so that each sample below is touched by one of them: the hill ends at
    // z = 20, the ridge's band runs from z = 22 to 38, and the plateau ends 10 units from (-30,
    // -30).
    ground.Apply({levelgen::Shape::Hill, {0, 0, 20, 6}, 1});
    EXPECT_FLOAT_EQ(ground.At(0, 0), 16.0f);
    EXPECT_FLOAT_EQ(ground.At(20, 0), 10.0f) << "nothing at the radius";
    EXPECT_GT(ground.At(10, 0), 10.0f);
    ground.Apply({levelgen::Shape::Ridge, {-60, 30, 60, 30, 8, -4}, 2});
    EXPECT_FLOAT_EQ(ground.At(-20, 30), 6.0f);
    ground.Apply({levelgen::Shape::Plateau, {-30, -30, 10, 25}, 3});
    // A plateau replaces the height with its level of 25; added to the ground of 10 it would give
    // 35.
    EXPECT_FLOAT_EQ(ground.At(-30, -30), 25.0f);
    EXPECT_FLOAT_EQ(ground.At(-30, -40), 10.0f) << "nothing at the radius";
    ground.Apply({levelgen::Shape::Rim, {30, 8}, 4});
    EXPECT_FLOAT_EQ(ground.At(ground.WorldX(0), 0), 40.0f) << "the edge: the ground and all of the rim";
    EXPECT_FLOAT_EQ(ground.At(0, 0), 16.0f);
    const std::vector<uint8_t> bytes = ground.Bytes(40.0f);
    EXPECT_EQ(bytes[33 * 65 + 33], 102);  // 16 of 40 units is byte 102
    EXPECT_EQ(bytes[0], 255) << "the rim's corner clamps at the top";
}

class ObjectMapPlanTest : public ::testing::Test {
protected:
    // A flat ground of 64 pixels of 2 units (a grid of 65 vertices: 130 units across) under a 32-pixel map.
    HeightField ground{64, 2.0f, 2.0f, 5.0f};
    // Must be declared after ground, which it is built from: members are initialised in the order
    // of declaration. One map pixel covers 130 / 32 = 4.0625 units.
    ObjectMapPlan plan{32, 65 * 2.0f, 65 * 2.0f, ground};
    std::map<std::string, int> scenery{{"Rock", 100}, {"DeadTree", 101}};

    bool Place(const std::string& text, std::string& error)
    {
        LevelLayout layout;
        // The text must parse, so that a false result comes from the plan's rules and not from the
        // layout.
        EXPECT_TRUE(layout.Parse(text, error)) << error;
        return plan.Place(layout, scenery, error);
    }
};

TEST_F(ObjectMapPlanTest, ObjectsLandOnThePixelWhosePositionIsNearestAndSceneryHasNoOwner)
{
    std::string error;
    ASSERT_TRUE(Place(std::string(kPlayers) + "place node neutral 20 -10\nscenery DeadTree -21 12\n", error)) << error;
    // Column c stands at c / 32 x 130 - 65: x = 20 is nearest column 21 (20.3125), z = -10 row 14 (-8.125).
    EXPECT_EQ(plan.CodeAt(21, 14), 'K');
    EXPECT_EQ(plan.OwnerAt(21, 14), 255);
    // x = -21 gives (-21 + 65) / 4.0625 = 10.8, so column 11, and z = 12 gives 18.95, so row 19.
    // The code is the number the scenery map holds for DeadTree.
    EXPECT_EQ(plan.CodeAt(11, 19), 101);
    // Owner 0 sets scenery apart from neutral objects, whose owner is 255.
    EXPECT_EQ(plan.OwnerAt(11, 19), 0);
    EXPECT_EQ(plan.CodeAt(16, 6), 'L');
    EXPECT_EQ(plan.OwnerAt(16, 6), 1);
    const std::vector<uint8_t> bgra = plan.Bgra();
    ASSERT_EQ(bgra.size(), 32u * 32u * 4u);
    const size_t node = (14 * 32 + 21) * 4;
    EXPECT_EQ(bgra[node + 0], 0);
    EXPECT_EQ(bgra[node + 1], 255);
    EXPECT_EQ(bgra[node + 2], 'K');
    EXPECT_EQ(bgra[node + 3], 255);
}

TEST_F(ObjectMapPlanTest, MapsThatBreakTheRulesAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Two objects collide by pixel, not by position: (0, 0) falls on 16.0 and (1, 1) on 16.25,
    // both nearest to pixel (16, 16). The edge case fails although -65 is exactly where column 0
    // stands.
    const Case cases[] = {
        {"TwoOnOnePixel", std::string(kPlayers) + "place node neutral 0 0\nplace cell neutral 1 1\n",
         "line 6: the object map's pixel (16, 16) already holds an object"},
        {"OffTheGround", std::string(kPlayers) + "place node neutral 70 0\n", "line 5: (70.000000, 0.000000) is not on the ground"},
        {"AtTheVeryEdge", std::string(kPlayers) + "place node neutral -65 0\n", "is not on the ground"},
        {"NoSecondHero", "place base p1 0 -40\nplace hero p1 0 -30\nplace base p2 0 40\n",
         "player p2 has 1 bases and 0 heroes"},
        {"TwoBases", std::string(kPlayers) + "place base p1 20 -40\n", "player p1 has 2 bases and 1 heroes"},
        {"UnknownScenery", std::string(kPlayers) + "scenery Tree 0 0\n",
         "line 5: no static object type \"Tree\"; StaticObjects.lua names DeadTree Rock"},
        {"NoRoomToScatter", std::string(kPlayers) + "scatter Rock 9 1 -3 -3 3 3\n", "line 5: only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Place fills the map, so a plan used again would report collisions with the objects of
        // the case before.
        ObjectMapPlan fresh(32, 130.0f, 130.0f, ground);
        LevelLayout layout;
        std::string error;
        ASSERT_TRUE(layout.Parse(c.text, error)) << error;
        EXPECT_FALSE(fresh.Place(layout, scenery, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ObjectMapPlanTest, AHeroMustComeEarlyEnoughForItsIdToFitInASignedByte)
{
    // 128 power cells in the first rows, then a hero: its id would be 128.
    std::string text = "place base p1 0 -60\nplace base p2 0 40\nplace hero p2 0 30\n";
    // The cells stand 4.2 units apart in x and 4.1 in z, both more than the 4.0625 of a pixel, so
    // no two share one. 128 cells fill four rows of 26 and 24 places of a fifth, ending at z =
    // -33.6.
    for (int i = 0; i < 128; ++i)
        text += "place cell neutral " + std::to_string(-60 + (i % 26) * 4.2f) + " " + std::to_string(-50 + (i / 26) * 4.1f) + "\n";
    // Last in the text and, at z = -20, in a later map row than all the cells, so the hero comes
    // after them by either order.
    text += "place hero p1 0 -20\n";
    std::string error;
    EXPECT_FALSE(Place(text, error));
    EXPECT_NE(error.find("its id would not fit in a signed byte"), std::string::npos) << error;
}

TEST_F(ObjectMapPlanTest, ScatteredSceneryKeepsClearOfOtherObjectsAndSteepGround)
{
    ground.Apply({levelgen::Shape::Ridge, {-70, 40, 70, 40, 10, 60}, 1});  // a wall too steep to stand on
    std::string error;
    ASSERT_TRUE(Place(std::string(kPlayers) + "scatter Rock 12 5 -60 -60 60 60\n", error)) << error;
    int rocks = 0;
    for (uint32_t r = 0; r < 32; ++r)
        for (uint32_t c = 0; c < 32; ++c) {
            if (plan.CodeAt(c, r) != 100)
                continue;
            ++rocks;
            const float x = c / 32.0f * 130 - 65, z = r / 32.0f * 130 - 65;
            EXPECT_LE(ground.Slope(x, z), 0.45f) << c << ", " << r;
            // Two pixels on each side must be free of any object, players' units included. c and r
            // are unsigned, so a step below 0 wraps to a huge number and the test against 32 drops
            // it as well.
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc)
                    if ((dr || dc) && c + dc < 32 && r + dr < 32)
                        EXPECT_EQ(plan.CodeAt(c + dc, r + dr), 0) << "next to the rock at " << c << ", " << r;
        }
    // All twelve must be there: a scatter that cannot place its count is refused, not cut short.
    EXPECT_EQ(rocks, 12);
}

}  // namespace
