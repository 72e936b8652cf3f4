/*
 * Checks text measuring, glyph layout and font loading without drawing anything. Widths are
 * compared with one another rather than with fixed numbers, so the tests do not hang on one font's
 * exact metrics. The measuring and layout tests share one loaded renderer; those about loading
 * make their own and leave the shared one as it was.
 */
#include "platform/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Resources.h"
#include "platform/TempDir.h"

namespace {

using platform::FontStyle;
using platform::GlyphQuad;
using platform::TextRenderer;

class TextRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(text.Load(error)) << error;
    }
    // Static because gtest makes a new fixture for each test, while the fonts are loaded once for
    // the whole suite.
    static inline TextRenderer text;
};

TEST_F(TextRendererTest, WidthsScaleWithSizeAndBoldIsWider) {
    const float w48 = text.Measure("3/12", 48), w96 = text.Measure("3/12", 96);
    EXPECT_GT(w48, 0);
    EXPECT_NEAR(w96, 2 * w48, 1e-3f);
    EXPECT_GT(text.Measure("MAX", 48, FontStyle::Bold), text.Measure("MAX", 48, FontStyle::Regular));
    EXPECT_GT(text.Measure("$1000", 48), text.Measure("$10", 48));
    EXPECT_EQ(text.Measure("", 48), 0);
}

TEST_F(TextRendererTest, LayoutStaysInsideTheMeasuredBoxAndOnTheAtlas) {
    std::vector<GlyphQuad> quads;
    text.Layout("12.3k MAX", 100, 500, 60, FontStyle::Bold, [&](const GlyphQuad& q) { quads.push_back(q); });
    ASSERT_EQ(quads.size(), 8u);  // the space draws nothing
    const float w = text.Measure("12.3k MAX", 60, FontStyle::Bold);
    // The atlas padding is given at the bake size, so it shrinks or grows with the text; a quad
    // may stick out of the measured box by that much, plus one unit of slack.
    const float pad = TextRenderer::kPadding * 60 / TextRenderer::kBakeSize + 1;
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.x0, 100 - pad);
        EXPECT_LE(q.x1, 100 + w + pad);
        EXPECT_LT(q.y0, q.y1);
        EXPECT_GE(q.u0, 0);
        EXPECT_LE(q.u1, 1);
        EXPECT_LT(q.u0, q.u1);
    }
    // Glyphs advance left to right.
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].x0, quads[i - 1].x0);
}

TEST_F(TextRendererTest, MissingOrBrokenCharactersShowAsQuestionMarks) {
    const float q = text.Measure("?", 48);
    EXPECT_NEAR(text.Measure("\xe2\x98\x83", 48), q, 1e-3f);  // a snowman the fonts lack
    // Each of the two leftover bytes counts as a broken character of its own, hence two question
    // marks.
    EXPECT_NEAR(text.Measure("\xe2\x98", 48), 2 * q, 1e-3f);  // a cut sequence
    EXPECT_GT(text.Measure("\xc3\x97", 48), 0);               // ×, which they have
    EXPECT_NE(text.Measure("\xc3\x97", 48), q);
}

TEST_F(TextRendererTest, AMissingFontFileIsReported) {
    TextRenderer t;
    std::string error;
    EXPECT_FALSE(t.Load("/nonexistent/font.ttf", "/nonexistent/bold.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(t.IsLoaded());
    // Measuring without a loaded font gives 0 instead of failing.
    EXPECT_EQ(t.Measure("abc", 48), 0);
}

// A face shipped with the designer data comes before the system's: here the bold face under
// both names, so regular text measures as bold.
TEST_F(TextRendererTest, AFontUnderTheAssetsComesBeforeTheSystems) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("Fonts"));
    const std::string bold = std::string(TextRenderer::kSystemFontDir) + "/" + TextRenderer::kBoldFile;
    // copy_file throws if the system's bold face is absent, so this test needs that font
    // installed.
    for (const char* name : {TextRenderer::kRegularFile, TextRenderer::kBoldFile})
        std::filesystem::copy_file(bold, dir.File(std::string("Fonts/") + name));
    platform::Resources::SetAssetsRoot(dir.Path());
    TextRenderer t;
    std::string error;
    const bool loaded = t.Load(error);
    // The assets root is shared by the whole process. It is cleared before the assertion, which
    // would leave the test on failure and let later tests look for fonts in this directory.
    platform::Resources::ClearAssetsRoot();
    ASSERT_TRUE(loaded) << error;
    // Equal widths show that the regular face came from the copy: with the usual fonts, bold "MAX"
    // is wider.
    EXPECT_EQ(t.Measure("MAX", 48, FontStyle::Regular), t.Measure("MAX", 48, FontStyle::Bold));
}

}  // namespace
