/*
 * Converts a recorded run to text and back, and fingerprints the data it was made with. The
 * writing side yields a header block and single body lines, which the caller puts in order. The
 * reading side walks the text once, line by line, filling header fields and then appending body
 * lines to Steps, and stops at the first line it cannot accept. Both sides depend on numbers
 * surviving the trip: Shortest writes a step so that ParseFloat returns the same float. The header
 * must be complete before the first body line, and no header line may follow one.
 */
#include "run/Recording.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "persistence/MasterNameData.h"
#include "persistence/MasterShopData.h"
#include "persistence/ParameterContainer.h"
#include "platform/BoundedFile.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/TextFields.h"
#include "screens/UIList.h"

#ifndef QUORVALE_VERSION
// Used when the build does not define a version, so the header's version line still has a value.
#define QUORVALE_VERSION "0.0.0"
#endif

namespace run {
namespace {

// What follows the first word of a line.
std::string_view Rest(std::string_view line) {
    // A lone word gives an empty result. Applied twice it skips two words: "stage 3f9a
    // Stages/Stage1" gives "3f9a Stages/Stage1", then "Stages/Stage1".
    size_t sp = line.find_first_of(" \t");
    return sp == std::string_view::npos ? std::string_view{} : platform::TrimText(line.substr(sp));
}

bool ParseDouble(std::string_view f, double& out) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string text(f);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole field must be used up, so "1.5x" fails. errno catches values out of range, and
    // isfinite catches "inf" and "nan", which strtod accepts.
    return !text.empty() && errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// The step is read back as the very float that was written.
bool ParseFloat(std::string_view f, float& out) {
#if defined(_LIBCPP_VERSION)
    // libc++ (the web build's) has no floating-point from_chars yet.
    const std::string text(f);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
#else
    // Parses straight to float. Going through double would round twice and could land on a
    // neighbouring float, and the replay would drift from the run.
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), out);
    return ec == std::errc() && p == f.data() + f.size() && std::isfinite(out);
#endif
}

// Takes a plain decimal with an optional minus sign. A leading plus, a space, trailing characters,
// an empty field or a value beyond 64 bits all fail.
bool ParseInt(std::string_view f, int64_t& out) {
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), out);
    return ec == std::errc() && p == f.data() + f.size();
}

bool ParseSize(std::string_view f, int& w, int& h) {
    size_t x = f.find('x');
    int64_t a = 0, b = 0;
    // The test for a missing x comes first, so the substr calls only run with a real position. In
    // "1080x1920x2" the second part is "1920x2", which ParseInt refuses.
    if (x == std::string_view::npos || !ParseInt(f.substr(0, x), a) || !ParseInt(f.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 100000 || b > 100000) return false;
    // The results are written only once both numbers have passed, so a bad size leaves w and h as
    // they were. The range check also makes the casts to int lossless.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Only checks the text; the caller keeps the original string. "2026-12-23T09:00:00" is rewritten
// as "2026/12/23 09:00:00" for DateTime::TryParse. The length is tested first, which keeps the
// fixed indexes inside the text.
bool ParseClock(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return false;
    std::string rec(text);
    rec[4] = '/';
    rec[7] = '/';
    rec[10] = ' ';
    platform::DateTime t;
    return platform::DateTime::TryParse(rec, t);
}

// The shortest text that reads back as the same number.
template <typename T>
std::string Shortest(T v) {
    char buf[64];
#if defined(_LIBCPP_VERSION)
    // libc++ (the web build's) has no floating-point to_chars yet: the fewest %g digits that
    // read back.
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        // max_digits10 digits (9 for a float) are enough to read any finite value back, so the
        // loop ends with a faithful text even when no shorter one matches.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        T back;
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(buf, nullptr);
        else
            back = static_cast<T>(std::strtod(buf, nullptr));
        if (back == v) break;
    }
    return buf;
#else
    // Without a precision, to_chars picks the shortest text that restores the value: a float step
    // of 1/60 becomes 0.016666668. The 64 bytes are ample for that form.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
#endif
}

// A time for the reader: microseconds, without trailing zeros.
std::string TimeText(double t) {
    char buf[64];
    // Six decimals round the time, which is fine because the replay order comes from the line's
    // place, not from this number.
    std::snprintf(buf, sizeof buf, "%.6f", t);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // The zero stripping stops at the point, so 10 goes from "10.000000" to "10." and then "10";
    // its own zero is kept.
    if (s.back() == '.') s.pop_back();
    return s;
}

// Reads one value as a three-part array of kind, key and value. The kind decides the stored type,
// so the number 2 can come back as an int or as a float. A key given twice keeps the later value.
bool ParseSave(std::string_view text, platform::PrefsMap& save, std::string& what) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array() || j.size() != 3 || !j[0].is_string() || !j[1].is_string())
        return what = "expected save [\"int|float|text\",\"key\",value]", false;
    const std::string kind = j[0].get<std::string>(), key = j[1].get<std::string>();
    const nlohmann::json& v = j[2];
    // A number written with a decimal point, such as 120.0, is not an integer to the JSON library
    // and is refused here.
    if (kind == "int" && v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX) {
        save[key] = static_cast<int32_t>(v.get<int64_t>());
    } else if (kind == "float" && v.is_number()) {
        // The value was widened from float to double when written, which is exact, so narrowing it
        // again restores the same float.
        save[key] = static_cast<float>(v.get<double>());
    } else if (kind == "text" && v.is_string()) {
        save[key] = v.get<std::string>();
    } else {
        // An unknown kind ends up here as well as a value of the wrong type.
        return what = "save value of " + platform::QuoteCut(key) + " is not a " + platform::QuoteCut(kind), false;
    }
    return true;
}

}  // namespace

std::string GameVersion() { return QUORVALE_VERSION; }

std::string HashText(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned char so that bytes from 0x80 up are not sign-extended, which would make the
    // hash differ between platforms.
    for (unsigned char c : text) {
        h ^= c;
        // Unsigned overflow wraps by definition, so the result is the same everywhere.
        h *= 1099511628211ull;
    }
    char buf[17];
    // Padded to 16 digits, so every hash has the same length; the buffer adds one byte for the
    // terminator.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool DataHash(std::string& hash, std::string& error) {
    std::string all;
    // Each text is hashed on its own and the hashes are joined, giving 4 x 16 = 64 characters for
    // the final hash. The order of the paths is part of the result: changing it would make older
    // recordings look as if they came from other data.
    for (const char* path : {MasterNameData::Path, MasterShopData::Path}) {
        std::string text;
        if (!platform::Resources::TryLoadText(path, text)) return error = std::string(path) + " cannot be read", false;
        all += HashText(text);
    }
    for (const char* path : {ParameterContainer::DefaultPath, "Config/Ads"}) {
        std::string text;
        if (!platform::Resources::TryLoadJson(path, text)) return error = std::string(path) + " cannot be read", false;
        all += HashText(text);
    }
    // Assigned only after all four texts were read; on a failure the caller's string keeps its old
    // content.
    hash = HashText(all);
    return true;
}

// Sums the counts, not the steps: "frames 30" and one "frame" give 31, while touches and pauses
// add nothing.
int64_t Recording::FrameCount() const {
    int64_t n = 0;
    for (const RecordingStep& s : Steps)
        if (s.kind == RecordingStep::Kind::Frames) n += s.count;
    return n;
}

std::string Recording::FramesLine(int64_t count, float dt) {
    // A single frame drops the count, and Parse then relies on the step's default count of 1.
    return count == 1 ? "frame " + Shortest(dt) + "\n" : "frames " + std::to_string(count) + " " + Shortest(dt) + "\n";
}

std::string Recording::TouchLine(double time, platform::TouchPhase phase, double x, double y) {
    // A resting finger is written as a move.
    return TimeText(time) + " " + platform::NameOf(platform::TouchPhaseWords, phase, "move") + " " +
           Shortest(x) + " " + Shortest(y) + "\n";
}

std::string Recording::PauseLine(double time, bool paused) {
    using Kind = RecordingStep::Kind;
    return TimeText(time) + " " +
           platform::NameOf(RecordingStep::PauseWords, paused ? Kind::Pause : Kind::Resume) + "\n";
}

std::string Recording::HeaderText() const {
    // Parse refuses any other content line before this one, so it has to come first.
    std::string out = "quorvale-recording " + std::to_string(kFormat) + "\n";
    out += "# A recorded run: quorvale --headless --replay FILE plays it again.\n";
    out += "version " + Version + "\n";
    out += "stage " + StageHash + (StageName.empty() ? "" : " " + StageName) + "\n";
    out += "data " + DataHash + "\n";
    out += "seed " + std::to_string(Seed) + "\n";
    out += "clock " + Clock + "\n";
    out += "screen " + std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "\n";
    out += "network " + Network + "\n";
    // The flags and optional values are written only when set. Parse starts from a default
    // Recording, so a missing line means off or absent.
    if (Autoplay) out += "autoplay\n";
    if (AdOverlay) out += "ads overlay\n";
    if (PlayerClosesAds) out += "ads closed-by-player\n";
    if (OpenScreen) out += "open-screen " + *OpenScreen + "\n";
    if (NotificationIntent) out += "notification-intent " + *NotificationIntent + "\n";
    for (const auto& [key, value] : Save) {
        nlohmann::json j = nlohmann::json::array();
        if (const auto* i = std::get_if<int32_t>(&value)) j = {"int", key, *i};
        if (const auto* f = std::get_if<float>(&value)) j = {"float", key, static_cast<double>(*f)};
        if (const auto* t = std::get_if<std::string>(&value)) j = {"text", key, *t};
        // A stored text that is not UTF-8 is written with replacement characters, not refused.
        out += "save " + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    return out;
}

bool Recording::Parse(std::string_view text, std::string& error) {
    *this = Recording{};
    bool body = false, magic = false;
    // The indexes match kRequired and the numbers passed to once below; all three must change
    // together.
    bool seen[6] = {};  // version stage data seed clock screen
    static const char* const kRequired[6] = {"version", "stage", "data", "seed", "clock", "screen"};
    int lineNo = 0;
    size_t pos = 0;
    // Returns false so that callers can write return fail(...). The steps are dropped, but header
    // fields read so far stay filled, so a failed Recording must not be used.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        Steps.clear();
        return false;
    };
    // The comparison includes the end of the text: an empty text, or the empty piece after a final
    // newline, gets one round and is skipped as blank. Without a final newline, pos moves past the
    // end and the loop stops.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = platform::TrimText(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> f = platform::SplitFields(line);
        const std::string_view word = f[0];
        if (!magic) {
            if (word != "quorvale-recording") return fail("not a Quorvale recording (it begins with quorvale-recording)");
            int64_t format = 0;
            if (f.size() != 2 || !ParseInt(f[1], format) || format != kFormat)
                return fail("recording format '" + platform::QuoteCut(Rest(line)) + "' is not " + std::to_string(kFormat));
            magic = true;
            continue;
        }
        // A body line starts with frame or frames, or with something that looks like a number, as
        // in "0.516667 start 540 1500". A malformed time such as "0.5s" is still taken as a body
        // line, so the error is about the time.
        const bool bodyLine = word == "frame" || word == "frames" || (f.size() >= 2 && (word[0] == '.' || word[0] == '-' || word[0] == '+' || std::isdigit(static_cast<unsigned char>(word[0]))));
        if (bodyLine) {
            if (!body) {
                // Checked once, at the first body line. Header lines are refused from then on, so
                // the result cannot change later.
                for (int i = 0; i < 6; ++i)
                    if (!seen[i]) return fail("the header has no " + std::string(kRequired[i]) + " line");
                body = true;
            }
            RecordingStep s;
            s.line = lineNo;
            if (word == "frame" || word == "frames") {
                // The step is the last field in both forms: index 1 after "frame", index 2 after
                // "frames COUNT".
                const size_t want = word == "frame" ? 2 : 3;
                if (f.size() != want)
                    return fail(word == "frame" ? "expected 'frame STEP'" : "expected 'frames COUNT STEP'");
                // A billion frames is half a year at 60 a second; the cap keeps the total countable.
                if (word == "frames" && (!ParseInt(f[1], s.count) || s.count < 1 || s.count > kMaxFramesALine))
                    return fail("frame count '" + platform::QuoteCut(f[1]) + "' is not a whole number from 1 to 1000000000");
                // Zero is allowed, so a frame in which no time passes can be replayed.
                if (!ParseFloat(f[want - 1], s.dt) || s.dt < 0 || s.dt > 1)
                    return fail("frame step '" + platform::QuoteCut(f[want - 1]) + "' is not a number of seconds from 0 to 1");
                s.kind = RecordingStep::Kind::Frames;
            } else {
                // The time is checked as a number but not compared with the frames around it, so
                // an edited file may have times out of order.
                if (!ParseDouble(f[0], s.time) || s.time < 0)
                    return fail("time '" + platform::QuoteCut(f[0]) + "' is not a number of seconds >= 0");
                const auto pause =
                    f.size() == 2 ? platform::ValueOf(RecordingStep::PauseWords, f[1]) : std::nullopt;
                // Only a two-field line can be a pause or resume. Two fields with any other word
                // fall through to the error below.
                if (pause) {
                    s.kind = *pause;
                } else if (f.size() == 4) {
                    s.kind = RecordingStep::Kind::Touch;
                    if (!platform::TryParseName(platform::TouchPhaseWords, f[1], s.phase))
                        return fail("phase '" + platform::QuoteCut(f[1]) + "' is not start, move, end or cancel");
                    // A window's mouse may leave the picture while held; anything far off is a typo.
                    if (!ParseDouble(f[2], s.x) || !ParseDouble(f[3], s.y) || std::abs(s.x) > 1e6 ||
                        std::abs(s.y) > 1e6)
                        return fail("position '" + platform::QuoteCut(f[2]) + " " + platform::QuoteCut(f[3]) + "' is not two numbers");
                } else {
                    return fail("expected 'seconds start|move|end|cancel x y' or 'seconds pause|resume', got '" +
                                platform::QuoteCut(line) + "'");
                }
            }
            // Steps keeps the order of the file, which is what ties a touch or pause to the frame
            // after it.
            Steps.push_back(s);
            continue;
        }
        if (body) return fail("'" + platform::QuoteCut(word) + "' after the first frame: header lines come first");
        const std::string_view rest = Rest(line);
        // Guards the required lines against duplicates. On false the error is already set, so the
        // caller just returns.
        auto once = [&](int i) {
            if (seen[i]) return fail("a second " + std::string(kRequired[i]) + " line");
            seen[i] = true;
            return true;
        };
        if (word == "version") {
            if (!once(0)) return false;
            if (f.size() != 2) return fail("expected 'version V'");
            Version = std::string(f[1]);
        } else if (word == "stage") {
            if (!once(1)) return false;
            if (f.size() < 2) return fail("expected 'stage HASH [name]'");
            StageHash = std::string(f[1]);
            // The name is everything after the hash, so it may contain spaces.
            StageName = f.size() > 2 ? std::string(Rest(rest)) : std::string();
        } else if (word == "data") {
            if (!once(2)) return false;
            if (f.size() != 2) return fail("expected 'data HASH'");
            DataHash = std::string(f[1]);
        } else if (word == "seed") {
            if (!once(3)) return false;
            int64_t n = 0;
            // ParseInt accepts a minus sign; without this test, -1 would turn into the largest
            // unsigned seed.
            if (f.size() != 2 || !ParseInt(f[1], n) || n < 0)
                return fail("seed '" + platform::QuoteCut(rest) + "' is not a whole number, 0 or more");
            Seed = static_cast<uint64_t>(n);
        } else if (word == "clock") {
            if (!once(4)) return false;
            if (f.size() != 2 || !ParseClock(f[1]))
                return fail("clock '" + platform::QuoteCut(rest) + "' is not a local time like 2026-12-23T09:00:00");
            Clock = std::string(f[1]);
        } else if (word == "screen") {
            if (!once(5)) return false;
            if (f.size() != 2 || !ParseSize(f[1], ScreenWidth, ScreenHeight))
                return fail("screen '" + platform::QuoteCut(rest) + "' is not a size like 1080x1920");
        } else if (word == "network") {
            if (f.size() != 2 || (f[1] != "online" && f[1] != "offline" && f[1] != "system"))
                return fail("network '" + platform::QuoteCut(rest) + "' is not online, offline or system");
            // The optional lines are not guarded by once: a repeated one simply replaces the
            // earlier value.
            Network = std::string(f[1]);
        } else if (word == "autoplay" && f.size() == 1) {
            // The field count is part of the condition, so "autoplay yes" is refused by the last
            // branch instead of being half understood.
            Autoplay = true;
        } else if (word == "ads" && f.size() == 2 && f[1] == "overlay") {
            AdOverlay = true;
        } else if (word == "ads" && f.size() == 2 && f[1] == "closed-by-player") {
            PlayerClosesAds = true;
        } else if (word == "open-screen") {
            UIList key;
            if (f.size() != 2 || !ParseUIList(std::string(f[1]), key))
                return fail("open-screen '" + platform::QuoteCut(rest) + "' is not a screen key");
            OpenScreen = std::string(f[1]);
        } else if (word == "notification-intent") {
            if (nlohmann::json::parse(rest, nullptr, false).is_discarded())
                return fail("notification-intent '" + platform::QuoteCut(rest) + "' is not JSON");
            // The JSON is only checked here; the text is kept as written.
            NotificationIntent = std::string(rest);
        } else if (word == "save") {
            std::string what;
            if (!ParseSave(rest, Save, what)) return fail(what);
        } else {
            return fail("'" + platform::QuoteCut(line) + "' is neither a header line, a frame, a touch nor a pause");
        }
    }
    if (!magic) return fail("not a Quorvale recording (it is empty)");
    // Covers a recording with no body line, where the check in the loop never ran. Such a file is
    // valid if its header is complete.
    if (!body) {
        for (int i = 0; i < 6; ++i)
            if (!seen[i]) return fail("the header has no " + std::string(kRequired[i]) + " line");
    }
    return true;
}

bool Recording::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!platform::ReadBoundedFile(path, MaxFileBytes, "a recording", text, error)) return false;
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace run
