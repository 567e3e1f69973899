// The client's sheet table for "commoncontrols.dds" against the generated sheet: every rectangle the GUI's
// factories ask for is there, each names the same pixels the generator drew, and the three colours tell the
// states apart.
#include "GuiFixture.h"

#include "ControlSheet.h"
#include "core/GUI/DXSpriteSheet.h"

namespace gui_test {
namespace {

// Loads the client's real script for each test and keeps the outcome in members, so that the tests
// can judge the result and the messages separately.
class CommonControlsSheet : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // `DoFile` gives 0 on success. A failure here is fatal and the test body is not run, as
        // there would be no table to examine.
        ASSERT_EQ(tessel::Singleton<tessel::LuaEnv>::Instance().DoFile(std::string(GM_SOURCE_DIR) +
                                                                         "/content/Bin/Client/Scripts/CommonControls.lua"),
                  0);
        // The capture surrounds the loading alone, so `messages` holds what that step wrote and
        // nothing from the script.
        testing::internal::CaptureStderr();
        loaded = gui.AddSpriteSheet("commonControls");
        messages = testing::internal::GetCapturedStderr();
        // The result is not checked here; the tests assert that it is not null before they use it.
        sheet = gui.GetSpriteSheet("commonControls");
    }

    bool loaded = false;
    std::string messages;
    tessel::DXSpriteSheet* sheet = nullptr;
};

TEST_F(CommonControlsSheet, LoadsWholeAndNamesTheGeneratedImage) {
    EXPECT_TRUE(loaded) << messages;
    // A load may succeed and still print, so silence is required in addition to the result.
    EXPECT_TRUE(messages.empty()) << messages;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTextureFile(), "commoncontrols.dds");
}

TEST_F(CommonControlsSheet, HasEveryRectangleTheFactoriesAskFor) {
    ASSERT_NE(sheet, nullptr);
    for (const char* name : {"button", "radioSelect", "radioUnselect", "checked", "unchecked", "editbox", "arrowUp",
                             "arrowDown", "thumb", "slider"}) {
        // Asked before the rectangle is fetched, so that a missing name is reported as such and
        // ends the test.
        ASSERT_TRUE(sheet->HasSprite(name)) << name;
        const tessel::DXRect rect = sheet->GetSprite(name);
        EXPECT_GT(rect.Width(), 0) << name;
        EXPECT_GT(rect.Height(), 0) << name;
    }
}

TEST_F(CommonControlsSheet, EveryRectangleIsTheOneTheGeneratorDrew) {
    ASSERT_NE(sheet, nullptr);
    for (const texgen::NamedBox& drawn : texgen::ControlSheetSprites()) {
        ASSERT_TRUE(sheet->HasSprite(drawn.name)) << drawn.name;
        const texgen::Box& b = drawn.box;
        // The generator gives a position and a size, the sheet gives edges: x 100 with width 16
        // becomes left 100 and right 116.
        EXPECT_EQ(sheet->GetSprite(drawn.name), (tessel::DXRect{b.x, b.y, b.x + b.w, b.y + b.h})) << drawn.name;
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        // The right and bottom edges lie one past the last pixel, so 256 itself is still within a
        // 256-pixel image.
        EXPECT_LE(b.x + b.w, 256) << drawn.name;
        EXPECT_LE(b.y + b.h, 256) << drawn.name;
    }
    // The sprites and the three colour tables, nothing else.
    EXPECT_EQ(sheet->GetSprites().size(), texgen::ControlSheetSprites().size() + 3);
}

TEST_F(CommonControlsSheet, TheColoursAreOpaqueAndTellTheStatesApart) {
    ASSERT_NE(sheet, nullptr);
    const tessel::ColorRGBA colours[] = {sheet->GetDefaultColor(), sheet->GetHoverColor(), sheet->GetPressedColor()};
    for (const tessel::ColorRGBA& c : colours) EXPECT_EQ(c.a, 1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const tessel::ColorRGBA &a = colours[i], &b = colours[j];
            // The sum of the channel differences: grey (0.5, 0.5, 0.5) against red (1, 0, 0) gives
            // 1.5, while 0.05 in each channel gives about 0.15 and fails. Alpha is left out
            // because it is the same in all three.
            const float difference = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            EXPECT_GT(difference, 0.3f) << i << " and " << j;
        }
}

// Needs no GUI, since it compares pixels straight from the generator's canvas.
TEST(ControlSheetImage, TheTwoImagesOfEachToggleDiffer) {
    const texgen::Canvas sheet = texgen::DrawControlSheet();
    for (auto pair : {std::make_pair("unchecked", "checked"), std::make_pair("radioUnselect", "radioSelect")}) {
        const texgen::Box a = texgen::ControlSheetSprite(pair.first), b = texgen::ControlSheetSprite(pair.second);
        int differing = 0;
        // Compares pixels at the same offset within the two boxes, using the first one's size for
        // both. Each mismatch adds 1, and at least 21 are needed.
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) differing += sheet.Get(a.x + x, a.y + y) != sheet.Get(b.x + x, b.y + y);
        EXPECT_GT(differing, 20) << pair.first;
    }
}

}  // namespace
}  // namespace gui_test
