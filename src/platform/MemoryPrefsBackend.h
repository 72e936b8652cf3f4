#pragma once
// A store that lives in memory: what was committed survives a re-Install of the same object, so
// tests can "relaunch" against it.
#include "platform/Prefs.h"

namespace platform {

class MemoryPrefsBackend final : public PrefsBackend {
  public:
    PrefsMap Load(std::string& problem) override;
    bool Commit(const PrefsChanges& changes, std::string& problem) override;
    bool Writable() const override { return !_fail; }

    const PrefsMap& Committed() const { return _data; }
    int CommitCount() const { return _commits; }
    // Makes the next commits fail, as a full disk would.
    void SetFailCommits(bool fail) { _fail = fail; }

  private:
    PrefsMap _data;
    int _commits = 0;
    bool _fail = false;
};

// A non-owning wrapper, so a test can keep the back end across Prefs::Install calls.
class BorrowedPrefsBackend final : public PrefsBackend {
  public:
    explicit BorrowedPrefsBackend(PrefsBackend& inner) : _inner(inner) {}
    PrefsMap Load(std::string& problem) override { return _inner.Load(problem); }
    bool Commit(const PrefsChanges& changes, std::string& problem) override {
        return _inner.Commit(changes, problem);
    }
    bool Writable() const override { return _inner.Writable(); }

  private:
    PrefsBackend& _inner;
};

}  // namespace platform
