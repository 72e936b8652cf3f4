/*
 * Walks the arguments once, left to right, and stores each option in its field as soon as its
 * value passes the checks. The first bad argument ends the walk with an error text, so options
 * before it stay set. A repeated option overwrites the earlier value.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool ParseInt(const std::string& text, int64_t& out) {
    // With empty text, end would already point at the terminator and the check below would accept
    // it as 0.
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject good input.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod reads "nan" without error, and NaN would slip past the callers' range comparisons.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: quorvale [--headless] [--frames N] [--seconds S] [--dt SECONDS] [--seed N]\n"
           "  --headless     run without a window (no rendering)\n"
           "  --frames N     stop after N frames\n"
           "  --seconds S    stop after S seconds of game time\n"
           "  --dt SECONDS   frame time of a headless run (default 1/60)\n"
           "  --seed N       seed of the random generator (default 1)\n";
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            // Moving i makes the loop skip the value. In "--frames --headless" the second word is
            // taken as the value, and ParseInt refuses it.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--frames") {
            int64_t n = 0;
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
            if (!value(v) || !ParseDouble(v, d) || d <= 0 || d > 1)
                return "--dt needs a frame time in seconds, above 0 and at most 1";
            dt = d;
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0) return "--seed needs a whole number, 0 or more";
            // n is not negative here, so the cast keeps its value.
            seed = static_cast<uint64_t>(n);
        } else {
            return "unknown option: " + a;
        }
    }
    return {};
}

}  // namespace app
