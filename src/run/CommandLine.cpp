/*
 * Turns the program's arguments into the fields of a CommandLine, checking each value before the
 * run can use it. Parse hands the list to ParseArgs, which walks it from left to right, writes
 * accepted values straight into the fields and stops at the first refusal. Rules about pairs of
 * options wait until the whole list is read, so the order on the command line does not matter to
 * them. No field is reset at the start, so an object serves one argument list. The help text and
 * the check of --open-screen both draw on the ScreenTemplates map and so name the same screens.
 */
#include "run/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "content/ScreenTemplates.h"
#include "platform/Clock.h"
#include "screens/UIList.h"

namespace run {
namespace {

// The whole text has to be one decimal number: strtoll stops at the first character it cannot use,
// so "12x" leaves end on the x and is refused. Empty text is turned away first, since end would
// sit on the terminator and it would pass as 0. On failure out keeps its value.
bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Works as ParseInt does, with one more test: strtod also reads "inf" and "nan". A NaN would slip
// through the callers' range checks, because both s < 0 and d > 1 are false for it.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Only a check: the parsed time is dropped and the option keeps its text.
bool ParseClock(const std::string& text) {
    platform::DateTime t;
    return ParseLocalIsoTime(text, t);
}

// Splits at the first x, so "1080x1920" gives 1080 and 1920. "1080x" leaves an empty second half
// and "10x20x30" leaves "20x30", and ParseInt refuses both. The outputs are written only when both
// sides pass, so callers can hand in their fields directly.
bool ParseScreen(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int64_t a = 0, b = 0;
    if (!ParseInt(text.substr(0, x), a) || !ParseInt(text.substr(x + 1), b)) return false;
    // Compared as 64-bit numbers, before the casts below could cut a large value down to one that
    // looks valid.
    if (a < 1 || b < 1 || a > 100000 || b > 100000) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The length is tested first, which keeps the fixed positions after it inside the text.
bool ParseLocalIsoTime(const std::string& text, platform::DateTime& out) {
    // Exactly yyyy-MM-ddTHH:mm:ss; the record form reads the same fields with other separators.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return false;
    // "2026-12-23T09:00:00" becomes "2026/12/23 09:00:00". Only the separators were looked at so
    // far; whether the fields form a time is left to TryParse.
    std::string rec = text;
    rec[4] = '/';
    rec[7] = '/';
    rec[10] = ' ';
    return platform::DateTime::TryParse(rec, out);
}

std::vector<std::string> CommandLine::OpenableScreens() {
    std::vector<std::string> names;
    for (const auto& [key, build] : ScreenTemplates::Map()) names.emplace_back(ToString(key));
    return names;
}

// The one-line form for an error message, where Usage wraps the same names into rows.
std::string CommandLine::ScreenList() {
    std::string list;
    for (const std::string& name : OpenableScreens()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string CommandLine::Usage() {
    // The screen keys, wrapped to the width of the rest.
    const std::string indent(16, ' ');
    std::string screens, line = indent;
    for (const std::string& name : OpenableScreens()) {
        // The 1 is the space before the name. With 70 characters in the row a name of 9 fills it
        // to exactly 80 and stays, while one of 10 starts a new row.
        if (line.size() + 1 + name.size() > 80) {
            screens += line + "\n";
            line = indent;
        }
        line += " " + name;
    }
    // The loop writes a row only when the next name does not fit, so the last one is still pending
    // here.
    screens += line + "\n";
    // Defaults and the smallest window size are plain text here: a change to the fields' initial
    // values or to kMinWindowWidth and kMinWindowHeight has to be made here too.
    return "usage: quorvale [--headless] [--frames N] [--seconds S] [--dt SECONDS] [--seed N]\n"
           "  --headless     run without a window (no rendering)\n"
           "  --frames N     stop after N frames\n"
           "  --seconds S    stop after S seconds of game time\n"
           "  --dt SECONDS   frame time of a headless run (default 1/60)\n"
           "  --seed N       seed of the random generator (default 1)\n"
           "  --data-dir DIR where the save is kept (default $XDG_DATA_HOME/quorvale)\n"
           "  --clock TIME   device clock at start, local time, e.g. 2026-12-23T09:00:00\n"
           "  --input FILE   scripted touches, one per line: seconds start|move|end x y\n"
           "  --screen WxH   screen size in pixels of the scripted touches (default 1080x1920)\n"
           "  --autoplay     let the bot play\n"
           "  --dump-state F write the game state as JSON to F at exit (- for standard output)\n"
           "  --screenshot F render off-screen and write a PNG to F after --seconds (default 10)\n"
           "  --window-size WxH  the window's size in pixels (default 540x960, at least 90x160)\n"
           "  --pause-at S   the app is sent to the background after S seconds of game time\n"
           "  --resume-at S  and brought back after S seconds\n"
           "  --offline      the device is never reachable (tries the offline gate)\n"
           "  --online       the device is always reachable, whatever this machine's network\n"
           "  --notification-intent JSON  the app was opened from a local notification\n"
           "  --audio-out F  mix the headless run's sound into a WAV file (16-bit, 48 kHz, stereo)\n"
           "  --open-screen NAME  open a screen by its key once the title is up, one of\n" +
           screens +
           "  --stage FILE   play this stage layout (JSON) instead of the built-in one\n"
           "  --record FILE  record the run (options, frames, touches) to replay it exactly\n"
           "  --replay FILE  play a recording back (headless or in the window)\n"
           "  --verify DUMP  with --replay: exit 5 naming the first field that differs from DUMP\n"
           "  --trace FILE   write the state as a JSON line every --trace-every seconds\n"
           "  --trace-every S  seconds of game time between trace lines (default 10)\n";
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
    // A refusal names the value it was given, so the one line says what was wrong.
    std::optional<std::string> given;
    // ParseArgs leaves the refused value in given, so "--frames abc" ends in: 0 or more, not
    // "abc". When the value is missing or the fault lies in a pair of options, given is empty and
    // the message stays as it is.
    std::string error = ParseArgs(args, given);
    if (!error.empty() && given) error += ", not \"" + *given + "\"";
    return error;
}

std::string CommandLine::ParseArgs(const std::vector<std::string>& args, std::optional<std::string>& given) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Without this, an option lacking its value would be reported with the value of the option
        // before it.
        given.reset();
        // Takes the next argument whatever it looks like, so "--seconds -5" reaches the range
        // check instead of being read as an option. Moving i on keeps the loop from seeing the
        // value again.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            given = out;
            return true;
        };
        std::string v;
        static const char* const kPlayOptions[] = {
            "--frames",    "--seconds",  "--dt",          "--seed",     "--data-dir",      "--clock",
            "--input",     "--screen",   "--autoplay",    "--window-size", "--pause-at", "--resume-at",
            "--offline",   "--online",   "--notification-intent",        "--open-screen", "--screenshot"};
        // Kept in the order given, so that the refusal of --replay after the loop can name the
        // first one.
        for (const char* p : kPlayOptions)
            if (a == p) _playOptions.push_back(a);
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help is still refused.
            help = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            // The order of the tests counts: value fills v, ParseInt then fills n, and only after
            // that does n mean anything. The field is assigned once all have passed.
            if (!value(v) || !ParseInt(v, n) || n < 0)
                return "--frames needs a whole number of frames, 0 or more";
            frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0)
                return "--seconds needs a number of seconds, 0 or more";
            seconds = s;
        } else if (a == "--dt") {
            double d = 0;
            // Below a tenth of a millisecond a frame time rounds away in the game's single
            // precision and the run would never end.
            if (!value(v) || !ParseDouble(v, d) || d < 1e-4 || d > 1)
                return "--dt needs a frame time in seconds, from 0.0001 to 1";
            dt = d;
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0) return "--seed needs a whole number, 0 or more";
            // Negative numbers are already refused, so the cast cannot wrap.
            seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            // An empty argument counts as a value for the lambda, hence the separate test.
            if (!value(v) || v.empty()) return "--data-dir needs a directory";
            dataDir = v;
        } else if (a == "--clock") {
            if (!value(v) || !ParseClock(v)) return "--clock needs a local time like 2026-12-23T09:00:00";
            clock = v;
        } else if (a == "--input") {
            if (!value(v) || v.empty()) return "--input needs a file of scripted touches";
            inputFile = v;
        } else if (a == "--screen") {
            if (!value(v) || !ParseScreen(v, screenWidth, screenHeight))
                return "--screen needs a size like 1080x1920 (each side 1 to 100000 pixels)";
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "--screenshot needs a PNG file to write";
            screenshot = v;
        } else if (a == "--window-size") {
            // Two steps: 80x200 passes ParseScreen and is then refused below, because 80 is under
            // the minimum width of 90.
            if (!value(v) || !ParseScreen(v, windowWidth, windowHeight))
                return "--window-size needs a size like 540x960 (each side 1 to 100000 pixels)";
            // Below this the screens' text and buttons cannot be read or hit.
            if (windowWidth < kMinWindowWidth || windowHeight < kMinWindowHeight)
                return "--window-size needs at least " + std::to_string(kMinWindowWidth) + "x" +
                       std::to_string(kMinWindowHeight) + " pixels";
        } else if (a == "--pause-at" || a == "--resume-at") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0) return a + " needs a number of seconds, 0 or more";
            (a == "--pause-at" ? pauseAt : resumeAt) = s;
        } else if (a == "--offline") {
            offline = true;
        } else if (a == "--online") {
            online = true;
        } else if (a == "--notification-intent") {
            if (!value(v) || v.empty()) return "--notification-intent needs the intent as JSON";
            notificationIntent = v;
        } else if (a == "--open-screen") {
            UIList key;
            // A name can be a known key and still have no screen to build, so both are asked. The
            // name is stored rather than the key, and whoever opens the screen parses it again.
            if (!value(v) || !ParseUIList(v, key) || !ScreenTemplates::Map().contains(key))
                return "--open-screen needs a screen key that opens a screen in this game (" + ScreenList() + ")";
            openScreen = v;
        } else if (a == "--audio-out") {
            if (!value(v) || v.empty()) return "--audio-out needs a WAV file to write";
            audioOut = v;
        } else if (a == "--stage") {
            if (!value(v) || v.empty()) return "--stage needs a stage layout file (JSON)";
            stageFile = v;
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return "--record needs a file to write the recording to";
            record = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return "--replay needs a recording";
            replay = v;
        } else if (a == "--verify") {
            if (!value(v) || v.empty()) return "--verify needs a state dump to compare with";
            verify = v;
        } else if (a == "--trace") {
            if (!value(v) || v.empty()) return "--trace needs a file to write the trace to";
            trace = v;
        } else if (a == "--trace-every") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0.01) return "--trace-every needs a number of seconds, 0.01 or more";
            traceEvery = s;
            // traceEvery has a default, so its value cannot tell whether the option was given; the
            // check for --trace after the loop needs to know.
            traceEveryGiven = true;
        } else if (a == "--dump-state") {
            if (!value(v) || v.empty()) return "--dump-state needs a file, or - for standard output";
            dumpState = v;
        } else {
            return "unknown option: " + a + " (quorvale --help lists the options)";
        }
    }
    // The messages below concern pairs of options, and Parse would otherwise add the last value
    // read to them.
    given.reset();
    if (online && offline) return "--online and --offline exclude each other";
    if (headless && screenshot) return "--screenshot needs the window program: a --headless run draws nothing";
    if (audioOut && !headless)
        return "--audio-out needs --headless: the window plays its sound on the audio device";
    if (verify && !replay) return "--verify needs --replay: it checks where a replay ends";
    if (traceEveryGiven && !trace) return "--trace-every needs --trace";
    if (replay && record) return "--replay and --record exclude each other";
    // For "--replay r --seed 3 --dt 0.1" the message names --seed.
    if (replay && !_playOptions.empty())
        return "--replay plays the recording as it was made: leave out " + _playOptions.front();
    return {};
}

}  // namespace run
