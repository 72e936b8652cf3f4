/*
 * Covers the way a table of release records goes out to the preferences as one JSON text and comes
 * back. Save writes Data under SaveKey and Load reads it again, with Relaunch between them to
 * clear what is in memory. The written text is compared character by character, since existing
 * saves depend on it. The rest is about damage: a record that does not read is left out, a
 * document that does not read leaves Data alone, and in both cases the stored text is copied under
 * a numbered key.
 */
#include "persistence/JsonSaveData.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "persistence/SaveFixture.h"

namespace {

using JsonSaveDataTest = SaveFixture;

// Compares all four fields, so a braced list in the order FacilityID, ID, Paid, ItemCount can
// serve as the expected record.
bool Same(const ReleaseSaveData& a, const ReleaseSaveData& b) {
    return a.FacilityID == b.FacilityID && a.ID == b.ID && a.Paid == b.Paid && a.ItemCount == b.ItemCount;
}

TEST_F(JsonSaveDataTest, SavesTheExactCompactTextUnderItsKeyAndFlushes) {
    EXPECT_STREQ(JsonSaveData::SaveKey, "SaveDataJson");
    EXPECT_EQ(JsonSaveData::Data.ToText(), "{\"ObjRlsSaveData\":[]}");
    JsonSaveData::Data.ObjRlsSaveData = {{3000, 0, 50, 3}};
    JsonSaveData::Save();
    // Stops the test if the key is absent, because at() on the next line would throw.
    ASSERT_TRUE(Stored().count("SaveDataJson"));
    EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson")),
              "{\"ObjRlsSaveData\":[{\"FacilityID\":3000,\"ID\":0,\"Paid\":50,\"ItemCount\":3}]}");
    // Empties Data, as the next check confirms, so the record found after Load can only come from
    // the stored text.
    Relaunch();
    EXPECT_TRUE(JsonSaveData::Data.ObjRlsSaveData.empty());
    JsonSaveData::Load();
    ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
    EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[0], {3000, 0, 50, 3}));
}

// The text as it was written before it went into a kept buffer: the stored form must not move.
std::string ConcatenatedText(const JsonSaveData& d) {
    std::string out = "{\"ObjRlsSaveData\":[";
    for (size_t i = 0; i < d.ObjRlsSaveData.size(); ++i) {
        const ReleaseSaveData& r = d.ObjRlsSaveData[i];
        // The comma goes before every record but the first, which leaves none trailing and keeps
        // an empty table as "[]".
        if (i) out += ',';
        out += "{\"FacilityID\":" + std::to_string(r.FacilityID) + ",\"ID\":" + std::to_string(r.ID) +
               ",\"Paid\":" + std::to_string(r.Paid) + ",\"ItemCount\":" + std::to_string(r.ItemCount) + "}";
    }
    return out + "]}";
}

TEST_F(JsonSaveDataTest, KeptBufferWritesTheSameTextAsBefore) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    // Text lengths rise and fall from table to table while one buffer serves them all, so
    // leftovers of a longer text would show. The extreme values also cover the minus sign and the
    // longest numbers.
    const std::vector<std::vector<ReleaseSaveData>> tables = {
        {},
        {{0, 0, 0, 0}},
        {{1000, 0, 12, 3}, {0, 1000, 0, 0}, {2000, 0, 20, 0}, {3000, 7, 999999, 40}, {100, 0, 0, 0}},
        {{-1, -20, -300, -4000}, {lo, hi, lo, hi}, {9, 10, 99, 100}},
    };
    std::string kept = std::string(500, 'x');  // longer than any text below: it must be emptied
    for (const auto& table : tables) {
        JsonSaveData d;
        d.ObjRlsSaveData = table;
        // The first table gives only 21 characters against the 500 already in the buffer, so
        // appending or a partial overwrite would fail here.
        d.WriteText(kept);
        EXPECT_EQ(kept, ConcatenatedText(d));
        EXPECT_EQ(d.ToText(), ConcatenatedText(d));
    }
}

TEST_F(JsonSaveDataTest, ReadingIgnoresUnknownMembersAndLeavesOutRecordsThatDoNotRead) {
    JsonSaveData parsed;
    std::string why;
    ASSERT_EQ(JsonSaveData::Read(
                  R"({"Other":1,"ObjRlsSaveData":[{"Extra":"x","ItemCount":4,"ID":2,"FacilityID":2001},)"
                  R"({"FacilityID":100,"Paid":"12"},{"FacilityID":1000,"Paid":2.5},7,)"
                  R"({"FacilityID":1000,"ItemCount":9999999999},{"FacilityID":-5,"ID":-1},)"
                  R"({"FacilityID":3000,"Paid":-2147483648,"ItemCount":-1},)"
                  R"({"FacilityID":4000,"Paid":2147483647,"ItemCount":1000000000}]})",
                  parsed, why),
              JsonSaveData::ReadResult::Partial);
    // The four are Paid as a string, Paid as 2.5, the bare 7, and an ItemCount too large for
    // int32_t. Unknown members such as "Other" and "Extra" are no damage.
    EXPECT_EQ(why, "has 4 unreadable records");
    ASSERT_EQ(parsed.ObjRlsSaveData.size(), 4u);
    // Members may come in any order, and an absent one, here Paid, reads as 0.
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[0], {2001, 2, 0, 4}));
    // Negative ids are kept as they are; only the amounts, Paid and ItemCount, are held to a
    // range.
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[1], {-5, -1, 0, 0}));
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[2], {3000, 0, 0, 0}));  // below 0 reads as 0
    // Amounts that are too high still read: they are lowered to MaxAmount, and the record is not
    // dropped.
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[3], {4000, 0, JsonSaveData::MaxAmount, JsonSaveData::MaxAmount}));
    EXPECT_TRUE(
        platform::Debug::Contains("(3000, 0) Paid -2147483648 is out of range", platform::LogLevel::Warning));

    EXPECT_EQ(JsonSaveData::Read("{}", parsed, why), JsonSaveData::ReadResult::Whole);
    // Read replaces the table and does not append, so the four records from the first call must be
    // gone.
    EXPECT_TRUE(parsed.ObjRlsSaveData.empty());
}

// Whatever the entry holds, reading never loses it: what does not read is kept aside first, and
// a second damage gets a copy of its own.
TEST_F(JsonSaveDataTest, AnUnreadableDocumentLeavesDataAsItWasAndIsKeptAside) {
    JsonSaveData::Load();  // first run: nothing stored, nothing kept aside
    EXPECT_TRUE(JsonSaveData::Data.ObjRlsSaveData.empty());
    EXPECT_TRUE(Stored().empty());

    // Gives Data a known content, so each failed load below can be seen to leave it untouched.
    JsonSaveData::Data.ObjRlsSaveData = {{3000, 0, 50, 3}};
    // From nothing at all, through cut-off text and valid JSON with the wrong root, to bytes that
    // are not UTF-8 and the right member with the wrong type.
    const std::string texts[] = {"",
                                 "{\"ObjRlsSaveData\":[",
                                 "not json",
                                 "[]",
                                 "null",
                                 "42",
                                 "[1,2]",
                                 "\xff\xfe",
                                 R"({"ObjRlsSaveData":{}})",
                                 R"({"ObjRlsSaveData":null})"};
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        platform::Prefs::SetString(JsonSaveData::SaveKey, text);
        platform::Prefs::Save();
        JsonSaveData::Load();
        ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
        EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[0], {3000, 0, 50, 3}));
        // Numbers run from 1 upward, one for each new damage, so the ten texts take 1 to 10.
        const std::string aside = "SaveDataJson.damaged." + std::to_string(++n);
        ASSERT_TRUE(Stored().count(aside));
        EXPECT_EQ(std::get<std::string>(Stored().at(aside)), text);
        EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson")), text);  // reading never rewrites it
        EXPECT_TRUE(platform::Debug::Contains("kept as " + aside, platform::LogLevel::Error));
    }
    // The first copy, an empty text, is still there after nine more: later damage never overwrites
    // an earlier copy.
    EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson.damaged.1")), "");

    // The entry now holds an integer instead of a string. It counts as damage as well, and its
    // value is kept as the text "7" under number 11.
    platform::Prefs::SetInt(JsonSaveData::SaveKey, 7);
    platform::Prefs::Save();
    JsonSaveData::Load();
    EXPECT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
    EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson.damaged." + std::to_string(++n))), "7");

    // A launch that changed nothing finds the same damage again: it is told again, not copied again.
    JsonSaveData::Load();
    // The next number must stay unused, otherwise every launch with the same damage would add
    // another copy.
    EXPECT_EQ(Stored().count("SaveDataJson.damaged." + std::to_string(n + 1)), 0u);
    EXPECT_TRUE(platform::Debug::Contains("kept already as SaveDataJson.damaged." + std::to_string(n),
                                          platform::LogLevel::Error));
}

// One bad record costs that record only; the rest of the shop comes back.
TEST_F(JsonSaveDataTest, RecordsThatReadSurviveABadOne) {
    const std::string text = R"({"ObjRlsSaveData":[{"FacilityID":1000,"ID":0,"Paid":0,"ItemCount":2},)"
                             R"({"FacilityID":3000,"ID":0,"Paid":"fifty","ItemCount":3},)"
                             R"({"FacilityID":2000,"ID":0,"Paid":20,"ItemCount":1}]})";
    platform::Prefs::SetString(JsonSaveData::SaveKey, text);
    platform::Prefs::Save();
    JsonSaveData::Load();
    // The middle record fails on its Paid of "fifty"; the two around it load in their stored
    // order.
    ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 2u);
    EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[0], {1000, 0, 0, 2}));
    EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[1], {2000, 0, 20, 1}));
    // The copy is the whole document, so the record that was left out of Data can still be found
    // there.
    EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson.damaged.1")), text);
    EXPECT_TRUE(platform::Debug::Contains(
        "SaveDataJson has 1 unreadable record; kept as SaveDataJson.damaged.1", platform::LogLevel::Error));
}

}  // namespace
