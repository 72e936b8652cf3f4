/*
 * Works out where the game's files live, creates that directory and holds a lock on it for the
 * process. An override set by SetOverride wins over the XDG location, which falls back to the home
 * directory and then to a relative path. The override and the held lock are process-wide state
 * without a mutex, so calls need to come from one thread at a time.
 */
#include "platform/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string g_override;
int g_lockFd = -1;
std::string g_lockDir;

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // getpwuid_r puts its strings into buf, so pw_dir is copied into the returned string before
    // buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir) {
        return result->pw_dir;
    }
    return {};
}

}  // namespace

std::string DataDir::Path() { return g_override.empty() ? Default() : g_override; }

std::string DataDir::Default() {
    // Relative values are invalid for XDG and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/quorvale";
    }
    const std::string home = HomeDir();
    if (!home.empty()) return home + "/.local/share/quorvale";
    return ".quorvale";
}

std::string DataDir::File(std::string_view name) {
    std::string dir = Path();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += name;
    return dir;
}

void DataDir::SetOverride(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    g_override = std::move(path);
}
void DataDir::ClearOverride() { g_override.clear(); }

bool DataDir::MakeDirs(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "empty directory name";
        return false;
    }
    // Makes one level per slash and one at the end: "/a/b" gives "/a", then "/a/b". Starting at 1
    // keeps a leading slash from giving an empty name.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            if (error) *error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the result is checked.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = path + ": not a directory";
        return false;
    }
    return true;
}

bool DataDir::Ensure(std::string* error) { return MakeDirs(Path(), error); }

DataDir::LockResult DataDir::Lock(const std::string& dir, std::string* detail) {
    // Locking the same directory again changes nothing; another name first gives up the lock held
    // so far.
    if (g_lockFd >= 0 && g_lockDir == dir) return LockResult::Locked;
    Unlock();
    std::string error;
    if (!MakeDirs(dir, &error)) {
        if (detail) *detail = error;
        return LockResult::Unavailable;
    }
    std::string path = dir;
    if (path.back() != '/') path += '/';
    path += LockFileName;
    bool canWrite = true;
    // O_NONBLOCK keeps open from waiting if the name is a FIFO, and O_CLOEXEC keeps programs
    // started by this one from inheriting the lock.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A read-only directory still takes a lock on a lock file that is already there.
        canWrite = false;
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        if (detail) *detail = path + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (detail) *detail = path + ": not a regular file";
        return LockResult::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before pread and close can change it.
        const int err = errno;
        char buf[32] = {};
        const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
        close(fd);
        if (err != EWOULDBLOCK) {
            if (detail) *detail = path + ": " + std::strerror(err);
            return LockResult::Unavailable;
        }
        if (detail) {
            const long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
            *detail = pid > 0 ? "process " + std::to_string(pid) : "another process";
        }
        return LockResult::HeldElsewhere;
    }
    // The holder's number, for the message the next one shows.
    if (canWrite) {
        const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
        if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // the lock holds without the number
        }
    }
    // The descriptor stays open because closing it would drop the lock.
    g_lockFd = fd;
    g_lockDir = dir;
    return LockResult::Locked;
}

void DataDir::Unlock() {
    // The file itself stays, since only the flock on it counts.
    if (g_lockFd >= 0) close(g_lockFd);
    g_lockFd = -1;
    g_lockDir.clear();
}

}  // namespace platform
