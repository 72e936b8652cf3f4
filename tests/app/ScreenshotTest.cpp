// The window program under a private Xvfb display: after the bot has played, the picture it
// writes shows the shop and the coin counter in the screen tree reads the balance of the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "numbers/FloatInfinityNumber.h"
#include "platform/TempDir.h"
#include "support/RunProgram.h"
#include "support/Xvfb.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

// The label in the program's last line: ... coin counter "12.3k"
std::string CounterLabel(const std::string& out) {
    const std::string mark = "coin counter \"";
    const size_t at = out.rfind(mark);
    if (at == std::string::npos) return "<none>";
    const size_t from = at + mark.size(), to = out.find('"', from);
    return to == std::string::npos ? "<none>" : out.substr(from, to - from);
}

// A PNG's pixels as 0xRRGGBB, row by row; empty when the file is not a PNG.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};

Picture LoadPicture(const std::string& png) {
    Picture pic;
    int channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &pic.w, &pic.h, &channels, 3);
    if (!pixels) return pic;
    pic.rgb.resize(static_cast<size_t>(pic.w) * pic.h);
    for (size_t i = 0; i < pic.rgb.size(); ++i)
        pic.rgb[i] = pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
    stbi_image_free(pixels);
    return pic;
}

// A run with no display at all, so the shot is drawn on the surfaceless GL platform.
testing_support::ProgramStreams ShootWithoutDisplay(const std::string& args) {
    return testing_support::RunGameWithStreams(args, "env -u DISPLAY -u WAYLAND_DISPLAY");
}

bool NoSurfaceless(const testing_support::ProgramStreams& r) {
    return r.status == 2 && r.err.find("surfaceless") != std::string::npos;
}

}  // namespace

TEST(ScreenshotTest, AfterAnAutoplayRunThePictureShowsTheShopAndTheCounterReadsTheBalance) {
    if (testing_support::Xvfb::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testing_support::Xvfb display;
    std::string why;
    ASSERT_TRUE(display.Start(why)) << why;
    TempDir dir;
    const std::string png = dir.File("shot.png"), dump = dir.File("dump.json");
    auto r =
        testing_support::RunGame("--autoplay --online --seconds 45 --window-size 270x480 --data-dir '" +
                                 dir.Path() + "' --screenshot '" + png + "' --dump-state '" + dump + "'");
    ASSERT_EQ(r.status, 0) << r.out;

    const Picture pic = LoadPicture(png);
    ASSERT_FALSE(pic.rgb.empty()) << "the screenshot is a PNG";
    EXPECT_EQ(pic.w, 270);
    EXPECT_EQ(pic.h, 480);
    const std::set<uint32_t> colours(pic.rgb.begin(), pic.rgb.end());
    EXPECT_GT(colours.size(), 200u) << "a shop, not a blank or one-colour picture";

    nlohmann::json d = nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["state"], "Play");
    EXPECT_EQ(CounterLabel(r.out), Util::FloatInfinityNumber(d["coins"].get<float>()).ToCounterText())
        << r.out;
}

// With no display at all the picture is drawn on the surfaceless GL platform; a window wider than
// the game's portrait shape shows the picture between bars, as the live window does.
TEST(ScreenshotTest, WithoutADisplayAWideShotIsDrawnOffScreenBetweenBars) {
    TempDir dir;
    const std::string png = dir.File("wide.png");
    auto r = ShootWithoutDisplay("--online --seconds 4 --window-size 960x540 --data-dir '" + dir.Path() +
                                 "' --screenshot '" + png + "'");
    if (NoSurfaceless(r)) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;

    const Picture pic = LoadPicture(png);
    ASSERT_FALSE(pic.rgb.empty()) << "the screenshot is a PNG";
    ASSERT_EQ(pic.w, 960);
    ASSERT_EQ(pic.h, 540);
    // The picture is 540 high and 9:16 wide (304 pixels), centred.
    const uint32_t bar = 0x1d2433;
    std::set<uint32_t> inside;
    for (int y = 0; y < pic.h; ++y) {
        for (int x : {0, 200, 327, 632, 959}) EXPECT_EQ(pic.At(x, y), bar) << x << "," << y;
        for (int x = 328; x < 632; x += 4) inside.insert(pic.At(x, y));
    }
    EXPECT_GT(inside.size(), 50u) << "the shop between the bars";
}

// No display and no surfaceless GL: the shot is refused, never a success without the file.
TEST(ScreenshotTest, WithNoWayToDrawTheShotIsRefused) {
    TempDir dir;
    const std::string png = dir.File("none.png");
    auto r = testing_support::RunGameWithStreams(
        "--online --seconds 1 --data-dir '" + dir.Path() + "' --screenshot '" + png + "'",
        "env -u DISPLAY -u WAYLAND_DISPLAY __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
    if (r.status == 0) GTEST_SKIP() << "this EGL finds its driver without the vendor list";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(png), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(png).good());
}

// Start-up holds the loading cover up while the offline screen opens: the player must see the
// screen and its green try-again button, not a spinner that never ends.
TEST(ScreenshotTest, OfflineAtStartUpTheOfflineScreenIsDrawnAboveTheLoadingCover) {
    TempDir dir;
    const std::string png = dir.File("offline.png");
    auto r = ShootWithoutDisplay("--offline --seconds 4 --window-size 270x480 --data-dir '" + dir.Path() +
                                 "' --screenshot '" + png + "'");
    if (NoSurfaceless(r)) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;

    const Picture pic = LoadPicture(png);
    ASSERT_FALSE(pic.rgb.empty()) << "the screenshot is a PNG";
    const auto green = std::count_if(pic.rgb.begin(), pic.rgb.end(), [](uint32_t c) {
        const int red = c >> 16 & 0xff, g = c >> 8 & 0xff, blue = c & 0xff;
        return g > red + 40 && g > blue + 20;
    });
    EXPECT_GT(green, static_cast<long>(pic.rgb.size() / 100)) << "the try-again button is in the picture";
}
