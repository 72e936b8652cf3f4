/*
 * Checks that PrefsCustomizer writes a list of typed elements to the prefs with Save and fills
 * such a list again with Load. The type decides whether the number is rounded, held to a range or
 * passed over for the text; Save also flushes.
 */
#include "persistence/PrefsCustomizer.h"

#include <gtest/gtest.h>

#include "persistence/SaveFixture.h"

using platform::Prefs;
using Type = PrefsCustomizer::PrefsType;

namespace {

using PrefsCustomizerTest = SaveFixture;

TEST_F(PrefsCustomizerTest, WritesEachKindAndSkipsBlankKeys) {
    PrefsCustomizer c;
    // The last two numbers are the range: 7.6 in 0 to 5 is stored as 5, and -1 in 0 to 1 as 0.
    c.Elements = {
        {"i", Type::Int, 2.5f},
        {"i2", Type::Int, 3.5f},
        {"ir", Type::IntRange, 7.6f, "", 0, 5},
        {"f", Type::Float, 0.25f},
        {"fr", Type::FloatRange, -1, "", 0, 1},
        {"s", Type::String, 0, "text"},
        {"  ", Type::Int, 1},
    };
    c.Save();
    EXPECT_EQ(Prefs::GetInt("i"), 2);  // halves go to the even neighbour
    EXPECT_EQ(Prefs::GetInt("i2"), 4);
    EXPECT_EQ(Prefs::GetInt("ir"), 5);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(Prefs::GetFloat("fr"), 0.0f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_FALSE(Prefs::HasKey("  "));
    EXPECT_TRUE(Stored().count("s"));
    EXPECT_TRUE(platform::Debug::Contains("PrefsCustomizer: キーが未設定の項目があります。",
                                          platform::LogLevel::Warning));
    EXPECT_TRUE(platform::Debug::Contains("Prefs Saved."));

    PrefsCustomizer r;
    // "f" was saved as Float and is read as FloatRange: both use the same stored float.
    r.Elements = {{"i", Type::Int}, {"f", Type::FloatRange}, {"s", Type::String}};
    r.Load();
    EXPECT_EQ(r.Elements[0].NumericValue, 2.0f);
    EXPECT_EQ(r.Elements[1].NumericValue, 0.25f);
    EXPECT_EQ(r.Elements[2].StringValue, "text");
    EXPECT_TRUE(platform::Debug::Contains("Prefs Loaded"));
    // 1e20 does not fit an int and a plain cast would be undefined, so the result stops at the
    // largest int.
    EXPECT_EQ(PrefsCustomizer::RoundToInt(1e20f), 2147483647);
}

}  // namespace
