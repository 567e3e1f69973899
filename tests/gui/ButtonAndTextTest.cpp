// Buttons and static texts: the clicked flag, colours by state, the label, visibility and stretching.
#include "GuiFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXStaticText.h"
#include "core/Renderer/SpriteNode.h"

namespace gui_test {
namespace {

using tessel::ColorRGBA;
using tessel::DXButton;

class Buttons : public GuiFixture {};

TEST_F(Buttons, AddButtonPlacesItAtFractionsOfTheBackBufferWithItsLabelCentred) {
    DXButton* button = Dialog(1)->AddButton(5, 0.5f, 0.5f, "OK");
    // The fractions are of an 800 by 600 back buffer, so 0.5 and 0.5 give 400 and 300.
    EXPECT_EQ(button->GetPosition(), math::Vector3(400, 300, 0.1f));
    EXPECT_EQ(button->GetWidth(), 100);
    EXPECT_EQ(button->GetHeight(), 20);
    ASSERT_NE(button->GetLabel(), nullptr);
    // "OK" is 16 wide and 20 high: (100 - 16) / 2 = 42 across, 0 down.
    EXPECT_EQ(button->GetLabel()->GetPosition(), math::Vector3(442, 300, 0.1f));
    tessel::SpriteNode* sprite = button->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPosition(), math::Vector3(400, 300, 0.1f));
    // The source rectangle is left, top, right, bottom in the sheet, and the button takes its size
    // of 100 by 20 from it.
    EXPECT_EQ((std::vector<int>(sprite->sourceRect, sprite->sourceRect + 4)), (std::vector<int>{0, 0, 100, 20}));
    EXPECT_EQ(sprite->color.a, 1.0f);
    EXPECT_EQ(drawing.textureRequests, std::vector<std::string>{"testsheet.dds"});
}

TEST_F(Buttons, LabelCentringTruncatesTowardZero) {
    // "Longer label" is 96 wide, one pixel short of the button's 100; 13 characters are 104, wider than it.
    DXButton* fits = Dialog(1)->AddButton(5, 0, 0, "Longer label");
    EXPECT_EQ(fits->GetLabel()->GetPosition().x, 2.0f);
    DXButton* wider = Dialog(2)->AddButton(5, 0, 0, "Longer labels");
    EXPECT_EQ(wider->GetLabel()->GetPosition().x, -2.0f);
}

TEST_F(Buttons, ClickedRisesForOneUpdateOnlyWhenNobodyTookThePress) {
    // Consume-input matters only together with a callback: without one, the button reports the
    // click even when consuming is on.
    struct Case {
        const char* what;
        bool callback, consume;
        bool clicked;
    } cases[] = {{"no callback", false, true, true},
                 {"callback and consume-input", true, true, false},
                 {"callback, consume-input off", true, false, true}};
    for (const Case& k : cases) {
        // Run by hand so that each case starts with a new dialog. The framework calls SetUp before
        // and TearDown after the whole test as well, so both must bear being called twice in a
        // row.
        SetUp();
        DXButton* button = Dialog(1)->AddButton(5, 0.5f, 0.5f, "OK");
        // A new button already has a callback, so this case has to take it away.
        if (!k.callback) button->SetCallback(nullptr);
        button->SetConsumeInput(k.consume);
        MoveTo(410, 305);
        Frame();
        Down();
        Frame();
        EXPECT_EQ(button->WasClicked(), k.clicked) << k.what;
        // The flag lasts for one update: it falls here although the mouse button has not been
        // released.
        Frame();
        EXPECT_FALSE(button->WasClicked()) << k.what << ": the next update, button still held";
        Up();
        // The pointer leaves before the next update, so the release does not happen over the
        // button.
        MoveTo(10, 10);
        Frame();
        EXPECT_FALSE(button->WasClicked()) << k.what;
        TearDown();
    }
}

TEST_F(Buttons, TheLabelStaysWhereItWasWhenTheButtonMoves) {
    DXButton* button = Dialog(1)->AddButton(5, 0.5f, 0.5f, "OK");
    // The label gets its position when the button is added. Moving the button moves its image
    // only, so the label stays at 442.
    button->SetPosition(math::Vector3(10, 20, 0.1f));
    EXPECT_EQ(button->GetSprite()->GetPosition(), math::Vector3(10, 20, 0.1f));
    EXPECT_EQ(button->GetLabel()->GetPosition(), math::Vector3(442, 300, 0.1f));
}

TEST_F(Buttons, AHiddenButtonHidesItsImageAndLabelButStillRaisesItsBaseEvents) {
    DXButton* button = Dialog(1)->AddButton(5, 0.5f, 0.5f, "OK");
    button->SetVisible(false);
    // Hiding sets the alpha of the image to 0 at once, without waiting for an update, and showing
    // it again restores 1 the same way.
    EXPECT_EQ(button->GetSprite()->color.a, 0.0f);
    ClickAt(410, 305);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{5, 5, 0}, {5, 0, 0}, {5, 3, 0}}));
    EXPECT_EQ(button->GetSprite()->color.a, 0.0f) << "a hidden button does not colour its image";
    gui.Render();
    EXPECT_TRUE(drawing.texts.empty()) << "nor draws its label";
    button->SetVisible(true);
    EXPECT_EQ(button->GetSprite()->color.a, 1.0f);
}

TEST_F(Buttons, SettingTheSizeStretchesTheImage) {
    DXButton* button = Dialog(1)->AddButton(5, 0, 0, "OK");
    EXPECT_EQ(button->GetSprite()->scale[0], 1.0f);
    button->SetWidth(250);
    button->SetHeight(10);
    // The scale is the size divided by the source rectangle: 250 / 100 = 2.5 and 10 / 20 = 0.5.
    // The hit rectangle follows the new size too.
    EXPECT_EQ(button->GetSprite()->scale[0], 2.5f);
    EXPECT_EQ(button->GetSprite()->scale[1], 0.5f);
    EXPECT_EQ(button->GetHitRect(), (tessel::DXRect{0, 0, 250, 10}));
}

TEST_F(Buttons, ASpriteTheSheetLacksGivesAnEmptyImageAndAOnePixelTarget) {
    // Only the creation is captured, because the warning naming the sprite is written there.
    testing::internal::CaptureStderr();
    DXButton* button = Dialog(1)->AddCustomButton(5, 0.5f, 0.5f, "", "noSuchSprite");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("noSuchSprite"), std::string::npos) << message;
    EXPECT_EQ(button->GetWidth(), 0);
    // The right side of the hit test is inclusive, so a width of 0 still leaves the one column at
    // 400.
    EXPECT_TRUE(button->Contains(400, 300));
    EXPECT_FALSE(button->Contains(401, 300));
    EXPECT_EQ(button->GetSprite()->scale[0], 1.0f) << "scale stays finite";
    // The source width is 0, so a scale of 40 / 0 would be infinite; it stays at 1 instead.
    button->SetWidth(40);
    EXPECT_EQ(button->GetSprite()->scale[0], 1.0f);
}

TEST_F(Buttons, RenderDrawsTheLabelInsideItsRectangle) {
    Dialog(1)->AddButton(5, 0.5f, 0.5f, "OK");
    gui.Render();
    ASSERT_EQ(drawing.texts.size(), 1u);
    const FakeDrawing::Text& t = drawing.texts[0];
    EXPECT_EQ(t.text, "OK");
    EXPECT_EQ(t.x, 442);
    EXPECT_EQ(t.y, 300);
    // The clip is the label's own rectangle, 442 + 16 = 458 and 300 + 20 = 320, not that of the
    // button.
    EXPECT_EQ(t.clip, (tessel::DXRect{442, 300, 458, 320}));
    EXPECT_EQ(t.colour, ColorRGBA(1, 1, 1, 1));
}

class StaticTexts : public GuiFixture {};

TEST_F(StaticTexts, AStaticTextRaisesNothingAndLeavesThePressToOthers) {
    tessel::DXDialog* dialog = Dialog(1);
    tessel::DXStaticText* text = dialog->AddStaticText(3, 0.5f, 0.5f, "Hello");
    DXButton* under = dialog->AddButton(4, 0.5f, 0.5f, "");
    EXPECT_FALSE(text->GetConsumeInput());
    // The point lies inside both controls, since the text covers 400 to 440 and the button 400 to
    // 500.
    ClickAt(405, 305);
    // This loop also passes when there are no events, so the IsPressed check below is what proves
    // that the press arrived.
    for (const Event& e : TakeEvents()) EXPECT_EQ(e.id, 4) << e;
    EXPECT_TRUE(under->IsPressed());
    EXPECT_FALSE(text->IsPressed());
}

TEST_F(StaticTexts, SetTextMeasuresInTheCurrentFontAndKeepsTheHitRectangle) {
    tessel::DXStaticText* text = Dialog(1)->AddStaticText(3, 0.5f, 0.5f, "Hi");
    EXPECT_EQ(text->GetHitRect(), (tessel::DXRect{400, 300, 416, 320}));
    // Font 1 is 10 wide per character, so "Hello" measures 50. The hit rectangle keeps the 16 by
    // 20 that "Hi" had in the first font.
    drawing.font = 1;
    text->SetText("Hello");
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_EQ(text->GetWidth(), 50);
    EXPECT_EQ(text->GetHeight(), 20);
    EXPECT_EQ(text->GetHitRect(), (tessel::DXRect{400, 300, 416, 320}));
}

TEST_F(StaticTexts, FactoriesMeasureWithTheDialogsFont) {
    tessel::DXDialog* dialog = Dialog(1);  // made while font 0 was current
    drawing.font = 1;
    tessel::DXStaticText* text = dialog->AddStaticText(3, 0, 0, "abcd");
    // Four characters at 8 each give 32. The current font 1 would have given 40.
    EXPECT_EQ(text->GetWidth(), 32);
    EXPECT_EQ(text->GetHitRect().right, 32);
}

TEST_F(StaticTexts, RenderDrawsTheTextInItsColourClippedToItsRectangle) {
    tessel::DXStaticText* text = Dialog(1)->AddStaticText(3, 0.1f, 0.1f, "Hi");
    text->SetTextColor(ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    text->SetText("Hello");
    gui.Render();
    ASSERT_EQ(drawing.texts.size(), 1u);
    EXPECT_EQ(drawing.texts[0].text, "Hello");
    EXPECT_EQ(drawing.texts[0].colour, ColorRGBA(0.25f, 0.5f, 0.75f, 1));
    // 0.1 of 800 and 600 is (80, 60), and "Hello" is 5 * 8 = 40 wide, so the right side is 120.
    // Unlike the hit rectangle, the clip uses the present size.
    EXPECT_EQ(drawing.texts[0].clip, (tessel::DXRect{80, 60, 120, 80})) << "follows the text's new size";
    text->SetVisible(false);
    // Emptied first, so that any text found afterwards must come from the second render.
    drawing.texts.clear();
    gui.Render();
    EXPECT_TRUE(drawing.texts.empty());
}

}  // namespace
}  // namespace gui_test
