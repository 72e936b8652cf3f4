// What a headless run sounds like (--audio-out): a minute of the bot playing is heard, never
// clips, and ticks at every banknote the avatar collects; a player who switched the sound off
// hears nothing; the sound never changes the game; a file that cannot be written is refused
// before the run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AudioMixer.h"
#include "platform/TempDir.h"
#include "support/RunProgram.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunGameWithStreams;

// RunsWell puts this after a test's own arguments, hence the leading space. The pinned clock gives
// those runs the same start time, so that two of them can be compared byte for byte.
const std::string kFixed = " --headless --online --autoplay --clock 2026-12-23T09:00:00";

// ok turns true last, once the header and the sizes agree. After a failed size check the header
// fields are filled in but the sample vectors are still empty, so look at ok first.
struct Wav {
    bool ok = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> left, right;
};

// Puts a little-endian number together byte by byte: 80 BB 00 00 gives 0xBB80, which is 48000. The
// casts through unsigned char matter where char is signed, since a byte of 0x80 or more would
// otherwise spread ones over the upper bits. The caller makes sure that at + 3 lies inside the
// string.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Takes just the plain layout with a 44-byte header, the format chunk at 12 and the data chunk at
// 36. A file with another chunk in between comes back with ok false.
Wav ReadWav(const std::string& path) {
    Wav w;
    const std::string b = ReadFile(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0 ||
        b.compare(36, 4, "data") != 0)
        return w;
    w.format = U16(b, 20);
    w.channels = U16(b, 22);
    w.rate = U32(b, 24);
    w.bits = U16(b, 34);
    const uint32_t bytes = U32(b, 40);
    // The size at 4 leaves out its own first 8 bytes, so it is the data plus 36. A minute of
    // 16-bit stereo is 11520000 data bytes, a size field of 11520036 and a file of 11520044. A
    // header left with wrong sizes, or a file cut short, fails here.
    if (U32(b, 4) != 36 + bytes || b.size() != 44 + static_cast<size_t>(bytes) || w.channels != 2) return w;
    // Four bytes a frame: the left sample, then the right one two bytes on. This takes 16-bit
    // samples for granted; the bits field is left for the test to check.
    const size_t frames = bytes / 4;
    w.left.resize(frames);
    w.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        std::memcpy(&w.left[i], b.data() + 44 + 4 * i, 2);
        std::memcpy(&w.right[i], b.data() + 46 + 4 * i, 2);
    }
    w.ok = true;
    return w;
}

// Widening to int first lets -32768 count as 32768, which a 16-bit value cannot hold. No samples
// give 0, so a silence check needs a length check beside it.
int Peak(const std::vector<int16_t>& v) {
    int p = 0;
    for (int16_t s : v) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Where a sound begins: 5 ms windows whose level jumps to more than twice the one before.
std::vector<double> Onsets(const std::vector<int16_t>& v) {
    // 240 samples at 48000 a second are 5 ms. A remainder shorter than that is dropped.
    const size_t win = 240;
    std::vector<double> level;
    for (size_t i = 0; i + win <= v.size(); i += win) {
        double sum = 0;
        for (size_t j = i; j < i + win; ++j) sum += static_cast<double>(v[j]) * v[j];
        level.push_back(std::sqrt(sum / win));
    }
    std::vector<double> onsets;
    // The fixed amounts keep faint noise from counting: after a level of 100 the next window must
    // exceed 250, after silence it must exceed 150. Window 200 starts at 200 * 240 / 48000 = 1 s.
    // The first window has nothing before it and cannot be an onset.
    for (size_t k = 1; k < level.size(); ++k)
        if (level[k] > 150 && level[k] > 2 * level[k - 1] + 50)
            onsets.push_back(static_cast<double>(k * win) / platform::AudioMixer::kRate);
    return onsets;
}

// With exceptions off, text that is not JSON gives a discarded value, for which is_object() is
// false.
nlohmann::json Dump(const std::string& path) { return nlohmann::json::parse(ReadFile(path), nullptr, false); }

// One run of the game; false (with what it said) when it did not end well.
::testing::AssertionResult RunsWell(const std::string& args) {
    auto r = RunGameWithStreams(args + kFixed);
    if (r.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << r.status << ": " << r.err;
}

// Lines up two records of one run: the banknote times from the state dump and the onsets found in
// the sound file, both counted in seconds from the start.
TEST(AudioOutTest, AMinuteOfPlayIsHeardNeverClipsAndTicksAtEveryBanknote) {
    TempDir dir;
    const std::string wav = dir.File("play.wav"), dump = dir.File("dump.json");
    ASSERT_TRUE(RunsWell("--seconds 60 --data-dir '" + dir.File("save") + "' --audio-out '" + wav + "' --dump-state '" +
                    dump + "'"));
    const Wav w = ReadWav(wav);
    ASSERT_TRUE(w.ok) << "a well-formed WAV file";
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 48000u);
    // 2880000 frames, give or take two for rounding.
    EXPECT_NEAR(static_cast<double>(w.left.size()), 60.0 * 48000, 2) << "a minute of sound for a minute of play";
    EXPECT_EQ(w.left, w.right) << "the effects sit in the middle";

    // Heard: the bot's shop makes sound for a good part of the minute.
    size_t sounding = 0;
    // The comparison adds 0 or 1, so this counts non-zero samples wherever they lie; they need not
    // be in one stretch.
    for (int16_t s : w.left) sounding += s != 0;
    EXPECT_GT(sounding, 48000u * 5) << "at least five seconds of the minute sound";
    EXPECT_GT(Peak(w.left), 3000) << "and loud enough to hear";
    // Never clipped: the loudest moment stays under the limiter's ceiling.
    EXPECT_LE(Peak(w.left), static_cast<int>(platform::AudioMixer::kCeiling * 32767) + 1);
    EXPECT_LT(Peak(w.left), 32767);

    // Every banknote has a tick at it, or just before it when ticks are thinned to one in 0.085 s.
    const nlohmann::json d = Dump(dump);
    ASSERT_TRUE(d.is_object());
    ASSERT_TRUE(d["banknotes"].is_array());
    // Without this the loop below could pass with nothing to check.
    ASSERT_GE(d["banknotes"].size(), 10u) << "the bot collects money in its first minute";
    const std::vector<double> onsets = Onsets(w.left);
    for (const auto& b : d["banknotes"]) {
        // A banknote at 10.00 s is matched by an onset from 9.94 s to 10.02 s.
        const double t = b.get<double>();
        const bool heard = std::any_of(onsets.begin(), onsets.end(),
                                       [&](double o) { return o >= t - 0.06 && o <= t + 0.02; });
        EXPECT_TRUE(heard) << "no tick near the banknote at " << t << " s";
    }
}

TEST(AudioOutTest, SoundNeverChangesTheGameAndTheSameRunSoundsTheSame) {
    TempDir dir;
    // Each name gets its own save directory, so no run starts from what another one left.
    auto run = [&](const std::string& name, bool audio) {
        const std::string args = "--seconds 20 --data-dir '" + dir.File(name) + "' --dump-state '" +
                                 dir.File(name + ".json") + "'" +
                                 (audio ? " --audio-out '" + dir.File(name + ".wav") + "'" : "");
        EXPECT_TRUE(RunsWell(args));
        nlohmann::json d = Dump(dir.File(name + ".json"));
        return d;
    };
    const nlohmann::json silent = run("a", false), heard = run("b", true), again = run("c", true);
    EXPECT_EQ(silent, heard) << "mixing the sound leaves the run as it was";
    EXPECT_EQ(heard, again);
    EXPECT_EQ(ReadFile(dir.File("b.wav")), ReadFile(dir.File("c.wav"))) << "same seed and input, same sound";
}

// Sets a stored integer in a data directory's store (never while the game runs).
void SetStoredInt(const std::string& dataDir, const std::string& key, int value) {
    // A failed ASSERT leaves just this function; the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 0, ?2)", -1, &st,
                                 nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite keep its own copy of the key.
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, value);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // Finalize before closing: sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(AudioOutTest, WithTheSoundSwitchedOffInTheSavedSettingsTheFileIsSilent) {
    TempDir dir;
    const std::string save = dir.File("save");
    // This run makes the directory and the prefs table that SetStoredInt writes into, and has
    // ended before the store is opened.
    ASSERT_TRUE(RunsWell("--seconds 3 --data-dir '" + save + "'"));
    SetStoredInt(save, "User+Data_IsSoundActive", 0);  // as the settings' switch leaves it

    const std::string wav = dir.File("off.wav"), dump = dir.File("off.json");
    ASSERT_TRUE(RunsWell("--seconds 40 --data-dir '" + save + "' --audio-out '" + wav + "' --dump-state '" + dump + "'"));
    const Wav w = ReadWav(wav);
    ASSERT_TRUE(w.ok);
    // Silence is written at full length, so the zero peaks below do not come from an empty file.
    EXPECT_NEAR(static_cast<double>(w.left.size()), 40.0 * 48000, 2);
    EXPECT_EQ(Peak(w.left), 0) << "not a sample above silence";
    EXPECT_EQ(Peak(w.right), 0);
    EXPECT_GT(Dump(dump)["banknotes"].size(), 0u) << "though there was money to tick for";
}

TEST(AudioOutTest, AFileThatCannotBeWrittenIsRefusedBeforeTheRun) {
    TempDir dir;
    // Two ways to fail: a parent directory that does not exist, and a path that is itself a
    // directory.
    for (const std::string& bad : {dir.File("no/such/dir/out.wav"), dir.Path()}) {
        auto r = RunGameWithStreams("--headless --seconds 1 --data-dir '" + dir.File("save") + "' --audio-out '" + bad + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(bad), std::string::npos) << "the line names the file: " << r.err;
        EXPECT_EQ(r.out.find("headless run"), std::string::npos) << "nothing ran";
    }
    // The value missing, the option without --headless, and an empty value.
    for (const char* args : {"--headless --audio-out", "--audio-out x.wav", "--headless --audio-out ''"}) {
        auto r = RunGameWithStreams(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find("--audio-out"), std::string::npos) << r.err;
    }
}

}  // namespace
