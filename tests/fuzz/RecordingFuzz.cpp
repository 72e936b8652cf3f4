// The recording a replay reads. Any text either is refused with the line at fault and no steps,
// or reads into a header and steps that, written back out, read in again the same.
#include <cmath>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "run/Recording.h"

using run::Recording;
using run::RecordingStep;

QUORVALE_FUZZ_TARGET(Recording) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording r;
    std::string error;
    if (!r.Parse(text, error)) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0, error);
        FUZZ_CHECK(r.Steps.empty());
        return 0;
    }
    std::string written = r.HeaderText();
    for (const RecordingStep& s : r.Steps) {
        FUZZ_CHECK(s.line > 0);
        switch (s.kind) {
            case RecordingStep::Kind::Frames:
                FUZZ_CHECK(s.count >= 1 && s.dt >= 0 && s.dt <= 1);
                written += Recording::FramesLine(s.count, s.dt);
                break;
            case RecordingStep::Kind::Touch:
                FUZZ_CHECK(std::isfinite(s.x) && std::isfinite(s.y) && s.time >= 0);
                written += Recording::TouchLine(s.time, s.phase, s.x, s.y);
                break;
            case RecordingStep::Kind::Pause:
            case RecordingStep::Kind::Resume:
                written += Recording::PauseLine(s.time, s.kind == RecordingStep::Kind::Pause);
                break;
        }
    }
    Recording again;
    FUZZ_CHECK(again.Parse(written, error), error + "\n" + written);
    FUZZ_CHECK(again.HeaderText() == r.HeaderText(), written);
    FUZZ_CHECK(again.Save == r.Save);
    FUZZ_CHECK(again.Steps.size() == r.Steps.size());
    FUZZ_CHECK(again.FrameCount() == r.FrameCount());
    for (size_t i = 0; i < again.Steps.size() && i < r.Steps.size(); ++i) {
        const RecordingStep& a = r.Steps[i];
        const RecordingStep& b = again.Steps[i];
        // Steps and positions read back to the bit; a touch's time is written to the microsecond
        // for the reader.
        FUZZ_CHECK(a.kind == b.kind && a.count == b.count && a.dt == b.dt && a.phase == b.phase && a.x == b.x &&
                       a.y == b.y && std::fabs(a.time - b.time) <= 1e-6 + std::fabs(a.time) * 1e-15,
                   written);
    }
    return 0;
}
