/*
 * Turns events into JSON lines and appends them to a regular file. CheckDependencies has to open
 * that file; until it succeeds, LogEvent formats its lines and keeps them in _pending. With the
 * file open and nothing waiting, LogEvent writes straight from _line; otherwise the new line joins
 * the back of the queue and WritePending sends from the front. A failing step leaves its reason in
 * _problem. No lock guards this state, so calls must not overlap.
 */
#include "telemetry/FileAnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Log.h"

namespace {

std::string JsonText(const std::string& text) {
    // Stored names and texts are outside input: bad UTF-8 is replaced, never thrown on.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The same text as JsonText, appended; printable ASCII without quotes or backslashes (every
// name the game sends) needs no escaping and no document.
void AppendJsonText(std::string& out, const std::string& text) {
    // Where char is signed, bytes from 0x80 up are negative and caught by the first test; where it
    // is unsigned, the second catches them. Either way non-ASCII text takes the escaping path.
    for (char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out += JsonText(text);
            return;
        }
    out += '"';
    out += text;
    out += '"';
}

// JSON has no NaN or infinity, so those become null. Otherwise a missing ".0" is put in: 3 gives
// "3", written as "3.0", and 1e20 gives "1e+20", written as "1.0e+20"; 1.5 is left alone.
std::string JsonDouble(double value) {
    if (!std::isfinite(value)) return "null";
    std::string text = LogParam::DoubleText(value);
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    } else if (text.find('.') == std::string::npos) {
        text.insert(text.find_first_of("eE"), ".0");
    }
    return text;
}

// ENOENT also covers a parent directory that could not be made, since the open that follows then
// fails with it.
DependencyStatus StatusOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return DependencyStatus::UnavailablePermission;
        case ENOENT:
        case ENOTDIR:
            return DependencyStatus::UnavailableMissing;
        default:
            return DependencyStatus::UnavailableOther;
    }
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(std::string path) : _path(std::move(path)) {}

FileAnalyticsService::~FileAnalyticsService() {
    if (_file) std::fclose(_file);
}

// Once the file is open, a further call only reports Available. After a failure _file is still
// null, so calling again retries the whole open.
void FileAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (!_file) {
        const std::filesystem::path parent = std::filesystem::path(_path).parent_path();
        std::error_code ec;
        // The error in ec is not read: if the directory is still absent, the open below fails and
        // supplies the reason.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // Opened without blocking and checked before use: a FIFO in its place would hold the
        // start-up until something reads it, and a device is not a log.
        const int fd = open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat st {};
        if (fd < 0) {
            const int error = errno;
            // ENXIO is what a non-blocking open for writing gives on a FIFO that nobody is
            // reading, hence the special wording.
            status = error == ENXIO ? DependencyStatus::UnavailableOther : StatusOf(error);
            _problem = "cannot open " + _path + ": " +
                       (error == ENXIO ? std::string("not a regular file") : std::strerror(error));
        } else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            status = DependencyStatus::UnavailableOther;
            _problem = "cannot open " + _path + ": not a regular file";
        } else {
            // Non-blocking mode was wanted for the open alone; it is cleared before the stream
            // takes over the descriptor. From fdopen on, fclose closes both.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            _file = fdopen(fd, "ab");
            if (!_file) {
                close(fd);
                status = DependencyStatus::UnavailableOther;
                _problem = "cannot open " + _path + ": " + std::strerror(errno);
            } else {
                _problem.clear();
            }
        }
    }
    if (done) done(status);
}

void FileAnalyticsService::LogEvent(const std::string& name, const std::vector<LogParam>& params) {
    if (_file && _pending.empty()) {
        // Nothing waiting: the line goes out from a kept buffer and is queued only if it fails.
        FormatLineInto(_line, name, params);
        if (WriteLine(_line)) return;
        _pending.push_back(_line);
    } else {
        // Queued before any write is tried, so the new event cannot overtake older ones. Opening
        // the file does not send the queue; the next event does.
        _pending.push_back(FormatLine(name, params));
        if (WritePending()) return;
    }
    if (!_writeFailureReported) {
        _writeFailureReported = true;
        platform::Debug::LogError("Analytics events cannot be written to " + _path + " (" + _problem +
                                  "); they are kept in memory");
    }
}

bool FileAnalyticsService::WritePending() {
    if (!_file) {
        _problem = "not open";
        return false;
    }
    // A line leaves the queue only after it was written, so a failure keeps it at the front for
    // the next attempt.
    while (!_pending.empty()) {
        if (!WriteLine(_pending.front())) return false;
        _pending.pop_front();
    }
    return true;
}

bool FileAnalyticsService::WriteLine(const std::string& line) {
    // Cleared first so that an errno left by some earlier call is not reported as the reason. The
    // flush makes a failure show up on the event that caused it.
    errno = 0;
    const bool ok = std::fwrite(line.data(), 1, line.size(), _file) == line.size() && std::fflush(_file) == 0;
    if (ok) return true;
    _problem = errno ? std::strerror(errno) : "write failed";
    // A partly written line would break the one-event-per-line form; end it so the next
    // line starts clean, and write the whole event again later.
    std::fputc('\n', _file);
    std::clearerr(_file);
    return false;
}

std::string FileAnalyticsService::FormatLine(const std::string& name, const std::vector<LogParam>& params) {
    std::string line;
    FormatLineInto(line, name, params);
    return line;
}

void FileAnalyticsService::FormatLineInto(std::string& line, const std::string& name,
                                          const std::vector<LogParam>& params) {
    line.assign("{\"name\": ");
    AppendJsonText(line, name);
    line += ", \"params\": [";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) line += ", ";
        line += '[';
        AppendJsonText(line, params[i].Name);
        line += ", ";
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    AppendJsonText(line, v);
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    // The longest int64_t, -9223372036854775808, takes 20 characters. to_chars
                    // adds no terminator, so the end pointer it returns sets the length.
                    char buf[24];
                    line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
                } else {
                    line += JsonDouble(v);
                }
            },
            params[i].Param);
        line += "]";
    }
    line += "]}\n";
}
