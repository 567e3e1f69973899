/*
 * Answers the GUI's measuring calls by character count, so tests can work out positions by hand,
 * and records what the GUI draws. Texts and lines are appended in the order of the calls, which
 * lets a test read the drawing order, and they stay until the test clears them. Texture requests
 * are noted by file name but get no texture.
 */
#pragma once
// A GUI drawing with fixed metrics that records what the GUI queues.
#include "core/GUI/GUIDrawing.h"

#include <string>
#include <vector>

namespace gui_test {

// Font 0: 8 pixels a character; any other font 10. Every text measures 20 high (twice a line of 10).
class FakeDrawing : public tessel::GUIDrawing {
public:
    struct Text {
        int x, y;
        tessel::ColorRGBA colour;
        std::string text;
        tessel::DXRect clip;
        int font;
    };
    struct Line {
        float x1, y1, z1, x2, y2, z2;
        tessel::ColorRGBA colour;
    };

    static int CharWidth(int font) { return font == 0 ? 8 : 10; }
    static constexpr int kTextHeight = 20;

    int GetFont() const override { return font; }
    // Spaces count like other characters: "ab " in font 0 is 3 x 8 = 24 wide.
    int MeasureTextWidth(int f, const std::string& text) const override {
        return CharWidth(f) * static_cast<int>(text.size());
    }
    int MeasureTextHeight(int, const std::string&) const override { return kTextHeight; }
    // Keeps the clip rectangle beside the full text and cuts nothing, so a test checks the two
    // separately. The font stored is the one current at the call.
    void DrawText(int x, int y, const tessel::ColorRGBA& colour, const std::string& text,
                  const tessel::DXRect& clip) override {
        texts.push_back(Text{x, y, colour, text, clip, font});
    }
    void DrawLine2D(float x1, float y1, float z1, float x2, float y2, float z2,
                    const tessel::ColorRGBA& colour) override {
        lines.push_back(Line{x1, y1, z1, x2, y2, z2, colour});
    }
    int GetBackBufferWidth() const override { return backBufferWidth; }
    int GetBackBufferHeight() const override { return backBufferHeight; }
    tessel::SpriteTexture* AcquireSpriteTexture(const std::string& file) override {
        textureRequests.push_back(file);
        return nullptr;
    }

    int font = 0;
    // Positions given as fractions are taken from this size: 0.1 across and 0.1 down is (80, 60).
    int backBufferWidth = 800;
    int backBufferHeight = 600;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<std::string> textureRequests;
};

}  // namespace gui_test
