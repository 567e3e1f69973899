// The GUI drawing through the program's renderer on the null device: text and lines reach the renderer's
// queues, text is cut to its control, and the controls' sprites draw the generated sheet in the scene's
// sprite pass.
#include "renderer/RendererFixture.h"

#include "core/GUI/DXButton.h"
#include "core/GUI/DXDialog.h"
#include "core/GUI/DXDialogManager.h"
#include "core/GUI/DXEditBox.h"
#include "core/GUI/DXStaticText.h"
#include "core/LuaEnv.h"
#include "core/Renderer/Scene.h"
#include "core/Renderer/SpriteNode.h"
#include "core/Renderer/SpriteTexture.h"

namespace {

// Ties a real Lua environment, the null-device renderer and a scene to a dialog manager of its
// own, so a test can look at what the GUI leaves in the renderer's queues or in the scene.
class GuiOnTheRenderer : public renderertest::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        tessel::LuaEnv& lua = tessel::Singleton<tessel::LuaEnv>::Instance();
        if (!lua.IsInitialised()) lua.Init();
        // The script has to run before AddSpriteSheet, which looks the sheet up by the name
        // "commonControls".
        ASSERT_EQ(lua.DoFile("Scripts/CommonControls.lua"), 0);
        gui.Init(renderer.get(), &scene);
        ASSERT_TRUE(gui.AddSpriteSheet("commonControls"));
        dialog = gui.CreateDlg(1, "commonControls");
    }

    void TearDown() override {
        // The manager goes first, while the renderer it was given in Init and the Lua environment
        // still exist.
        gui.Shutdown();
        tessel::Singleton<tessel::LuaEnv>::Instance().Close();
        RendererTest::TearDown();
    }

    tessel::Scene scene;
    tessel::DXDialogManager gui;
    tessel::DXDialog* dialog = nullptr;
};

TEST_F(GuiOnTheRenderer, LayoutsAreFractionsOfTheBackBufferAndTextIsMeasuredInItsFont) {
    // The expected position implies a 320 x 240 back buffer: 0.5 x 320 = 160 and 0.25 x 240 = 60.
    tessel::DXButton* button = dialog->AddButton(5, 0.5f, 0.25f, "OK");
    EXPECT_EQ(button->GetPosition(), math::Vector3(160, 60, 0.1f));
    // The null font: 9 pixels a character, 18 a line.
    ASSERT_NE(button->GetLabel(), nullptr);
    EXPECT_EQ(button->GetLabel()->GetWidth(), 18);
    EXPECT_EQ(button->GetLabel()->GetHeight(), 18);
    // Centred in the 128 x 32 button, the 18 x 18 label starts at 160 + 55 = 215 and 60 + 7 = 67.
    EXPECT_EQ(button->GetLabel()->GetPosition(), math::Vector3(160 + (128 - 18) / 2, 60 + (32 - 18) / 2, 0.1f));
}

TEST_F(GuiOnTheRenderer, TextAndLinesReachTheRenderersQueues) {
    dialog->AddStaticText(3, 0.1f, 0.1f, "Hello");
    dialog->ShowBoundingBox(true);
    gui.Render();
    ASSERT_EQ(renderer->GetTextQueue().size(), 1u);
    EXPECT_EQ(renderer->GetTextQueue()[0].text, "Hello");
    // A tenth of 320 and of 240.
    EXPECT_EQ(renderer->GetTextQueue()[0].x, 32);
    EXPECT_EQ(renderer->GetTextQueue()[0].y, 24);
    EXPECT_EQ(renderer->GetLineQueue2D().size(), 8u) << "four lines (two vertices each) round the text";
}

TEST_F(GuiOnTheRenderer, AnEditBoxsTextIsCutToTheBox) {
    tessel::DXEditBox* box = dialog->AddEditBox(4, 0.1f, 0.5f, 100);
    box->SetText("a text written straight into the box, far wider than it");
    gui.Render();
    ASSERT_EQ(renderer->GetTextQueue().size(), 1u);
    // The reference points into the queue, so it holds only while nothing else is queued or
    // cleared.
    const std::string& shown = renderer->GetTextQueue()[0].text;
    EXPECT_EQ(shown, "a text writ") << "11 characters of 9 end at 99; a twelfth would pass the box's 100";
}

TEST_F(GuiOnTheRenderer, TheSpritesDrawTheGeneratedSheet) {
    tessel::DXButton* button = dialog->AddButton(5, 0.5f, 0.25f, "OK");
    ASSERT_NE(button->GetSprite()->texture, nullptr) << "commoncontrols.dds from the run tree's media";
    EXPECT_EQ(button->GetSprite()->texture->GetName(), "../../media/commoncontrols.dds");
    // Sprites enter and leave the scene with the dialog's visibility; no Render call is needed for
    // it.
    dialog->SetVisible(true);
    EXPECT_TRUE(scene.Contains(button->GetSprite()));
    dialog->SetVisible(false);
    EXPECT_FALSE(scene.Contains(button->GetSprite()));
}

}  // namespace
