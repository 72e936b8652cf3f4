// The window program under a private Xvfb display: after the bot has played, the picture it
// writes shows the shop and the coin counter in the screen tree reads the balance of the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "the screenshot is a PNG";
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; ++i)
        colours.insert(pixels[3 * i] << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u) << "a shop, not a blank or one-colour picture";

    nlohmann::json d = nlohmann::json::parse(testing_support::ReadFile(dump), nullptr, false);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["state"], "Play");
    EXPECT_EQ(CounterLabel(r.out), Util::FloatInfinityNumber(d["coins"].get<float>()).ToCounterText())
        << r.out;
}
