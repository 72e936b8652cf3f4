/*
 * Reads through a POSIX descriptor in 64 KB pieces and stops once the cap is passed, so the text
 * never holds more than maxBytes plus one piece.
 */
#include "platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ReadBoundedFile(const std::string& path, size_t maxBytes, const char* what, std::string& text,
                     std::string& error) {
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        if (fd >= 0) close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        error = path + ": is a directory, not " + what;
        return false;
    }
    char buf[65536];
    ssize_t n = 0;
    // A read interrupted by a signal is tried again; 0 means the end of the file.
    while ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        if (n < 0) continue;
        text.append(buf, static_cast<size_t>(n));
        // Going past the cap is what tells a file that is too large from one of exactly maxBytes,
        // which is accepted.
        if (text.size() > maxBytes) break;
    }
    // Saved before close, which may change errno.
    const int readError = n < 0 ? errno : 0;
    close(fd);
    if (readError != 0) {
        error = path + ": cannot be read (" + std::strerror(readError) + ")";
        return false;
    }
    if (text.size() > maxBytes) {
        error = path + ": is larger than " + std::to_string(maxBytes >> 20) + " MB";
        return false;
    }
    return true;
}

}  // namespace platform
