/*
 * Writes numbered change sets to a journal file and checks what comes back, from intact, damaged,
 * restarted and foreign files. Start begins the file with a header, Append adds one record under
 * the caller's sequence number, and Read passes the records to a callback in order until one does
 * not hold up. The fixture writes three sample records numbered 42 to 44 and notes where each
 * ends, so the damage tests can cut or alter the file at exact places.
 */
#include "platform/SaveJournal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/TempDir.h"
#include "support/Files.h"

using platform::PrefsChanges;
using platform::SaveJournal;

namespace {

struct Record {
    uint64_t seq;
    PrefsChanges changes;
};

// Collects what Read delivers by copying each change set inside the callback. The detail text is
// dropped; callers that care about the kind of file pass `found`.
std::vector<Record> ReadAll(const std::string& path, SaveJournal::Found* found = nullptr) {
    std::vector<Record> out;
    std::string detail;
    const auto f = SaveJournal::Read(
        path, [&](uint64_t seq, PrefsChanges& c) { out.push_back({seq, c}); }, detail);
    if (found) *found = f;
    return out;
}

// One of each kind of entry, a removal and a wipe: what a save hands over.
std::vector<PrefsChanges> Samples() {
    PrefsChanges a;
    a.Entries["coins"] = std::string("12.5K");
    a.Entries["level"] = int32_t{-7};
    a.Entries["volume"] = 0.25f;
    PrefsChanges b;
    b.Entries["nan"] = std::numeric_limits<float>::quiet_NaN();
    // The explicit lengths keep the embedded NULs: built from the bare literals, the key would end
    // at "with" and the value at "a".
    b.Entries[std::string("with\0nul", 8)] = std::string("a\0b", 3);
    b.Entries["gone"] = std::nullopt;
    PrefsChanges c;
    // A wipe and a new value in one change set, so both must survive in the same record.
    c.DeleteAll = true;
    c.Entries["fresh"] = std::string(3000, 'x');
    return {a, b, c};
}

// Equal sizes plus finding each wanted key prove that the key sets match. A failed ASSERT leaves
// this helper but not the calling test.
void ExpectSame(const PrefsChanges& want, const PrefsChanges& got) {
    EXPECT_EQ(want.DeleteAll, got.DeleteAll);
    ASSERT_EQ(want.Entries.size(), got.Entries.size());
    for (const auto& [key, value] : want.Entries) {
        auto it = got.Entries.find(key);
        ASSERT_NE(it, got.Entries.end()) << key;
        ASSERT_EQ(value.has_value(), it->second.has_value()) << key;
        if (!value) continue;
        // The kinds must agree first, since std::get throws on a variant that holds another type.
        ASSERT_EQ(value->index(), it->second->index()) << key;
        if (const float* f = std::get_if<float>(&*value)) {
            const float g = std::get<float>(*it->second);
            // NaN is unequal to itself, so it needs a check of its own.
            EXPECT_TRUE(std::isnan(*f) ? std::isnan(g) : g == *f) << key;
        } else {
            EXPECT_EQ(*value, *it->second) << key;
        }
    }
}

class SaveJournalTest : public ::testing::Test {
  protected:
    void SetUp() override { path = dir.File("prefs.sqlite3-saves0"); }
    // Three records, and where each ends in the file.
    std::vector<size_t> WriteSamples(SaveJournal& j) {
        // ends[i] is the offset just past record i, and so also where record i + 1 begins.
        std::vector<size_t> ends;
        EXPECT_TRUE(j.Start(path));
        // Incremented before use, so the three records carry 42, 43 and 44.
        uint64_t seq = 41;
        for (const PrefsChanges& c : Samples()) {
            EXPECT_TRUE(j.Append(++seq, c));
            ends.push_back(j.Size());
        }
        return ends;
    }
    TempDir dir;
    std::string path;
};

TEST_F(SaveJournalTest, RecordsComeBackAsTheyWereWrittenAndDecodeFromMemory) {
    SaveJournal j;
    WriteSamples(j);
    const auto samples = Samples();
    const auto got = ReadAll(path);
    ASSERT_EQ(got.size(), samples.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].seq, 42 + i);
        ExpectSame(samples[i], got[i].changes);
    }
    // The bytes handed to the store's thread read the same.
    const std::vector<char>& last = j.LastRecord();
    size_t used = 0;
    uint64_t seq = 0;
    PrefsChanges decoded;
    ASSERT_TRUE(SaveJournal::Decode(last.data(), last.size(), used, seq, decoded));
    EXPECT_EQ(used, last.size());
    EXPECT_EQ(seq, 44u);
    ExpectSame(samples[2], decoded);
    // One missing byte makes the whole record unreadable instead of giving part of its entries.
    EXPECT_FALSE(SaveJournal::Decode(last.data(), last.size() - 1, used, seq, decoded));
}

// A power cut can leave any prefix of the file's bytes, or lose a block in the middle: what is
// read is the records before the damage, each whole.
TEST_F(SaveJournalTest, ATornOrDamagedRecordEndsTheReadingBeforeIt) {
    std::string full;
    std::vector<size_t> ends;
    {
        SaveJournal j;
        ends = WriteSamples(j);
        full = testing_support::ReadFile(path);
    }
    struct Cut {
        const char* what;
        size_t length;  // of the file kept
        long flip;      // a byte changed (-1: none)
        size_t records;
    };
    // With the second record altered at ends[1] - 3, the count is 1: the undamaged third is not
    // read either, because reading does not resume past damage. A changed generation byte gives up
    // all three records, yet the file must still be recognised as a journal.
    const Cut cuts[] = {
        {"inside the header", 10, -1, 0},
        {"the header alone", SaveJournal::HeaderSize, -1, 0},
        {"inside the first record's head", SaveJournal::HeaderSize + 5, -1, 0},
        {"one byte short of the second", ends[1] - 1, -1, 1},
        {"at the end of the second", ends[1], -1, 2},
        {"halfway into the third", (ends[1] + ends[2]) / 2, -1, 2},
        {"a byte of the second's body changed", ends[2], static_cast<long>(ends[1]) - 3, 1},
        {"the first's length changed", ends[2], static_cast<long>(SaveJournal::HeaderSize), 0},
        {"the generation changed", ends[2], 12, 0},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        std::string bytes = full.substr(0, c.length);
        // Flipping one bit guarantees that the byte differs, whatever it was.
        if (c.flip >= 0) bytes[static_cast<size_t>(c.flip)] ^= 0x20;
        testing_support::WriteFile(path, bytes);
        SaveJournal::Found found{};
        const auto got = ReadAll(path, &found);
        EXPECT_EQ(got.size(), c.records);
        // For a file shorter than the header, only the record count is checked, not how the file
        // is classified.
        if (c.length >= SaveJournal::HeaderSize) {
            EXPECT_EQ(found, SaveJournal::Found::Ours);
        }
    }
}

TEST_F(SaveJournalTest, ANewStartLeavesTheOldRecordsUnreadAndAForeignFileIsNotOurs) {
    SaveJournal j;
    WriteSamples(j);
    j.Close();
    // Starting again drops everything.
    ASSERT_TRUE(j.Start(path));
    EXPECT_EQ(j.Size(), SaveJournal::HeaderSize);
    EXPECT_EQ(std::filesystem::file_size(path), SaveJournal::HeaderSize);
    EXPECT_TRUE(ReadAll(path).empty());
    PrefsChanges one;
    one.Entries["k"] = int32_t{1};
    // The number 7 does not follow on from 44: after a new start the caller may begin at another
    // number.
    ASSERT_TRUE(j.Append(7, one));
    const auto got = ReadAll(path);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].seq, 7u);
    j.Close();

    SaveJournal::Found found{};
    testing_support::WriteFile(path, "SQLite format 3\0 and so on");
    ReadAll(path, &found);
    EXPECT_EQ(found, SaveJournal::Found::NotOurs);
    std::filesystem::remove(path);
    ReadAll(path, &found);
    EXPECT_EQ(found, SaveJournal::Found::Absent);
}

}  // namespace
