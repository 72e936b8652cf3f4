// The window program's sound through the system's OpenAL, under a private Xvfb display. OpenAL
// Soft is pointed by its configuration at its "wave" output, which writes what the device would
// play into a file: the bot's first banknotes are heard there. With no output at all the game
// says so in one line and plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/TempDir.h"
#include "support/RunProgram.h"
#include "support/Xvfb.h"

namespace {

// The loudest sample of the wave output's data chunk (32-bit float or 16-bit samples).
double Peak(const std::string& file) {
    const std::string b = testing_support::ReadFile(file);
    size_t at = 12;
    uint16_t bits = 0;
    double peak = 0;
    while (at + 8 <= b.size()) {
        uint32_t size = 0;
        std::memcpy(&size, b.data() + at + 4, 4);
        if (b.compare(at, 4, "fmt ") == 0 && at + 24 <= b.size()) std::memcpy(&bits, b.data() + at + 22, 2);
        if (b.compare(at, 4, "data") == 0) {
            // A file still being written may have no size yet: read to its end.
            for (size_t i = at + 8; i + bits / 8 <= b.size(); i += bits / 8) {
                if (bits == 32) {
                    float v = 0;
                    std::memcpy(&v, b.data() + i, 4);
                    peak = std::max(peak, static_cast<double>(std::fabs(v)));
                } else if (bits == 16) {
                    int16_t v = 0;
                    std::memcpy(&v, b.data() + i, 2);
                    peak = std::max(peak, std::abs(v) / 32768.0);
                } else {
                    return -1;
                }
            }
            return peak;
        }
        at += 8 + size;
    }
    return -1;
}

class WindowSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing_support::Xvfb::Binary().empty()) GTEST_SKIP() << "Xvfb is not installed";
        std::string why;
        ASSERT_TRUE(display.Start(why)) << why;
    }
    // OpenAL Soft's configuration: only the wave output, into `out` (none: no output at all).
    std::string Config(const std::string& out) {
        const std::string path = dir.File("alsoft.conf");
        std::ofstream(path) << "[general]\ndrivers=wave\n[wave]\nfile=" << out << "\n";
        return "ALSOFT_CONF='" + path + "' ALSOFT_LOGLEVEL=0";
    }
    testing_support::Xvfb display;
    TempDir dir;
};

TEST_F(WindowSoundTest, TheDeviceHearsTheShop) {
    const std::string wav = dir.File("device.wav");
    auto r = testing_support::RunGameWithStreams(
        "--autoplay --online --seconds 6 --window-size 270x480 --data-dir '" + dir.File("save") + "'", Config(wav));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("No audio device"), std::string::npos) << r.err;
    EXPECT_GT(Peak(wav), 0.05) << "the bonus pile's ticks reach the device";
}

TEST_F(WindowSoundTest, WithoutAnOutputTheGameSaysSoOnceAndPlaysOn) {
    auto r = testing_support::RunGameWithStreams(
        "--autoplay --online --seconds 2 --window-size 270x480 --data-dir '" + dir.File("save") + "'", Config(""));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("No audio device"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("window run of"), std::string::npos) << r.out;
}

}  // namespace
