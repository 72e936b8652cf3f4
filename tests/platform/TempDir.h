#pragma once
// A fresh directory under /tmp, removed with everything in it when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

class TempDir {
  public:
    TempDir() {
        char templ[] = "/tmp/quorvale-test-XXXXXX";
        const char* made = mkdtemp(templ);
        _path = made ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        if (_path != "/tmp") std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

  private:
    std::string _path;
};
