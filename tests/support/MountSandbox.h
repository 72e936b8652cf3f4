#pragma once
// Small file systems for tests of full and read-only disks. The test process moves into a mount
// namespace of its own, so what it mounts is seen only by it and its children and goes away with
// it. Needs root (or CAP_SYS_ADMIN); without it the tests skip and say why.
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

// False with the reason when this process may not mount here.
inline bool EnterOwnMountNamespace(std::string& why) {
    static int state = 0;  // 1: entered, -1: refused
    static std::string failure;
    if (state == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            failure = std::string("cannot make a mount namespace (unshare: ") + std::strerror(errno) + ")";
            state = -1;
        } else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failure = std::string("cannot make mounts private (") + std::strerror(errno) + ")";
            state = -1;
        } else {
            state = 1;
        }
    }
    why = failure;
    return state == 1;
}

// A tmpfs of `bytes` mounted on an existing directory for the object's life.
class TmpfsMount {
  public:
    TmpfsMount(std::string dir, size_t bytes) : _dir(std::move(dir)) {
        if (!EnterOwnMountNamespace(_why)) return;
        _options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", _dir.c_str(), "tmpfs", 0, _options.c_str()) != 0) {
            _why = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
            return;
        }
        _mounted = true;
    }
    ~TmpfsMount() {
        if (_mounted) umount2(_dir.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Ok() const { return _mounted; }
    const std::string& Why() const { return _why; }
    bool RemountReadOnly() {
        return mount("tmpfs", _dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, _options.c_str()) == 0;
    }
    bool RemountReadWrite() {
        return mount("tmpfs", _dir.c_str(), "tmpfs", MS_REMOUNT, _options.c_str()) == 0;
    }

  private:
    std::string _dir, _why, _options;
    bool _mounted = false;
};

}  // namespace testing_support
