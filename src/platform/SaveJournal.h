#pragma once
// The store's journal of commits: a file beside the store that each commit is appended to as one
// checksummed record, in one write. A write that returned is in the system's cache, so a killed
// process loses none; the SQLite commit of the same changes follows on the store's own thread.
//
// The file begins with a header naming its generation; every record carries its commit number
// and is summed together with the generation. Reading stops at the first record that does not
// check out (one torn by a power cut, or an older generation's that a new start did not cut
// away), so what is read is always the first commits of the generation, each whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Prefs.h"

namespace platform {

class SaveJournal {
  public:
    static constexpr const char* Suffix = "-saves";
    static constexpr size_t HeaderSize = 16;

    enum class Found { Absent, Ours, NotOurs, Unreadable };
    // Calls `each` with every record of the file in order. NotOurs: the file is there but does not
    // begin as a journal does.
    static Found Read(const std::string& path, const std::function<void(uint64_t seq, PrefsChanges&)>& each,
                      std::string& detail);

    SaveJournal() = default;
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // Opens (or makes) the file and starts a new generation in it: what it held is read no more.
    // False with errno set when it cannot be written.
    bool Start(const std::string& path);
    bool IsOpen() const { return _fd >= 0; }
    // Writes one record. False with errno set; what a failed write left is written over next.
    bool Append(uint64_t seq, const PrefsChanges& changes);
    // The bytes of the last record appended (Decode reads them).
    const std::vector<char>& LastRecord() const { return _record; }
    // Where the next record goes: the header and every record since the generation began.
    size_t Size() const { return _end; }
    void Close();

    // Reads the record at the front of `data` (one that LastRecord gave); false when there is none
    // whole. `used` is its length.
    static bool Decode(const char* data, size_t size, size_t& used, uint64_t& seq, PrefsChanges& out);

  private:
    bool WriteHeader();

    int _fd = -1;
    uint64_t _generation = 0;
    uint32_t _generationSum = 0;  // records are summed on from it
    size_t _end = 0;
    std::vector<char> _record;
};

}  // namespace platform
