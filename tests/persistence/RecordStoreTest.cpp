/*
 * Checks how a record of static fields is kept in the prefs, using Sample, which has one field of
 * each kind. Fields() hands the store a name and access to each field. StaticLoad fills them from
 * the prefs once and sets isDataLoaded, StaticSetData writes them without flushing, and StaticSave
 * writes and flushes, but only after a load. Static fields outlive a test, so each test starts
 * with Reset, and a test that plays a new process calls it again after Relaunch().
 */
#include "persistence/RecordStore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "persistence/SaveFixture.h"
#include "persistence/UserDataUtil.h"

using platform::Prefs;

namespace {

// Angry is 7 and not 1, so the test can tell that the enumerator's value is stored and not its
// position.
enum class Mood { Calm = 0, Angry = 7 };

// Every field kind the store knows.
struct Sample : User::DataUtil<Sample> {
    // First part of every key, as in "Sample_F"; under another name the values already stored
    // would no longer be found.
    static constexpr const char* TypeName = "Sample";
    static inline float F = 1.5f;
    static inline bool B = true;
    static inline int32_t I = 4;
    static inline Mood E = Mood::Calm;
    static inline std::string S = "s";
    static inline int64_t L = 5;
    static inline std::vector<float> FL = {1, 2};
    static inline std::vector<int32_t> IL = {3};
    static inline std::map<float, bool> D = {};
    static const std::vector<RecordField>& Fields() {
        // Built once, so the entries have to refer to the fields themselves and not to copies: a
        // save must see later changes, and a load must write into the fields.
        static const std::vector<RecordField> fields = {{"F", F}, {"B", B},   {"I", I},   {"E", E}, {"S", S},
                                                        {"L", L}, {"FL", FL}, {"IL", IL}, {"D", D}};
        return fields;
    }
    // Repeats the initial values above, so the two must be changed together. Clearing isDataLoaded
    // matters as much: with it still set, the next StaticLoad would read nothing.
    static void Reset() {
        F = 1.5f;
        B = true;
        I = 4;
        E = Mood::Calm;
        S = "s";
        L = 5;
        FL = {1, 2};
        IL = {3};
        D = {};
        isDataLoaded = false;
    }
};

class RecordStoreTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        Sample::Reset();
    }
};

TEST_F(RecordStoreTest, KeysAreFormedFromRecordSuffixAndField) {
    // An empty suffix leaves no trace in the key, not even a second underscore.
    EXPECT_EQ(RecordStore::BaseKey("User+Data", "", "Coin"), "User+Data_Coin");
    EXPECT_EQ(RecordStore::BaseKey("User+Data", "slot2", "Coin"), "User+Data_slot2_Coin");
}

TEST_F(RecordStoreTest, EveryKindIsWrittenInItsStoredForm) {
    Sample::F = 2.0f;
    Sample::B = false;
    Sample::E = Mood::Angry;
    // One step beyond 2^53, so a double could not hold it; as text the 64-bit value keeps every
    // digit.
    Sample::L = -9007199254740993LL;
    Sample::FL = {1, 0.5f, -3};
    Sample::IL = {};
    Sample::D = {{3, false}, {1, true}};
    // Nothing has been loaded in this test, yet the values are written: the load guard applies to
    // StaticSave, not to this call.
    Sample::StaticSetData();

    EXPECT_EQ(Prefs::KindOf("Sample_F"), platform::PrefsKind::Float);
    EXPECT_EQ(Prefs::GetFloat("Sample_F"), 2.0f);
    // The fallback of -1 differs from the stored 0, so a missing key cannot pass for false.
    EXPECT_EQ(Prefs::GetInt("Sample_B", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Sample_I"), 4);
    EXPECT_EQ(Prefs::GetInt("Sample_E"), 7);
    EXPECT_EQ(Prefs::GetString("Sample_S"), "s");
    EXPECT_EQ(Prefs::GetString("Sample_L"), "-9007199254740993");
    EXPECT_EQ(Prefs::GetString("Sample_FL_key"), "1,0.5,-3");
    // An empty list still gets its key, which is how a later load tells it from a list that was
    // never stored.
    EXPECT_TRUE(Prefs::HasKey("Sample_IL_key"));
    EXPECT_EQ(Prefs::GetString("Sample_IL_key", "x"), "");
    // A dictionary takes several entries: the keys as one text in ascending order, then each value
    // under its own key, so {1: true, 3: false} gives "1,3", Sample_D_1 = 1 and Sample_D_3 = 0.
    EXPECT_EQ(Prefs::GetString("Sample_D_key"), "1,3");
    EXPECT_EQ(Prefs::GetInt("Sample_D_1"), 1);
    EXPECT_EQ(Prefs::GetInt("Sample_D_3", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("Sample_FL"));
    EXPECT_EQ(Stored().count("Sample_F"), 0u);  // SetData does not flush
}

TEST_F(RecordStoreTest, SavedRecordReadsBackInANewProcess) {
    // Nothing is stored yet; the call is needed because StaticSave writes nothing until the record
    // has been loaded.
    Sample::StaticLoad();
    Sample::F = -0.125f;
    // Commas separate the pieces of a list, but a plain text field is stored whole and must come
    // back unsplit.
    Sample::S = "テキスト,with,commas";
    Sample::L = INT64_MAX;
    Sample::FL = {0.1f, 1e20f, 3};
    Sample::IL = {-1, 2147483647};
    Sample::D = {{1.5f, true}};
    Sample::StaticSave();
    Relaunch();
    Sample::Reset();
    Sample::StaticLoad();
    EXPECT_EQ(Sample::F, -0.125f);
    EXPECT_EQ(Sample::S, "テキスト,with,commas");
    EXPECT_EQ(Sample::L, INT64_MAX);
    EXPECT_EQ(Sample::FL, (std::vector<float>{0.1f, 1e20f, 3}));
    EXPECT_EQ(Sample::IL, (std::vector<int32_t>{-1, 2147483647}));
    EXPECT_EQ(Sample::D, (std::map<float, bool>{{1.5f, true}}));
}

TEST_F(RecordStoreTest, LoadGuardAndSaveGuard) {
    Sample::I = 99;
    Sample::StaticSave();  // never loaded: writes nothing
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(Prefs::HasKey("Sample_I"));

    Prefs::SetInt("Sample_I", 10);
    Sample::StaticLoad();
    EXPECT_EQ(Sample::I, 10);
    // The field and the prefs are now given different values: 11 surviving shows that the second
    // load read nothing, where a real read would have given 12.
    Sample::I = 11;
    Prefs::SetInt("Sample_I", 12);
    Sample::StaticLoad();  // read once per process
    EXPECT_EQ(Sample::I, 11);
}

TEST_F(RecordStoreTest, AbsentKeysKeepInitialValuesAndAnEmptyListTextEmptiesTheList) {
    Prefs::SetString("Sample_FL_key", "");
    Sample::StaticLoad();
    EXPECT_TRUE(Sample::FL.empty());
    // IL has no key at all and keeps its initial {3}, while FL, whose key is present, has been
    // emptied.
    EXPECT_EQ(Sample::IL, (std::vector<int32_t>{3}));
    EXPECT_EQ(Sample::F, 1.5f);
    EXPECT_EQ(Sample::S, "s");
}

TEST_F(RecordStoreTest, BadStoredValuesAreHandledFieldByField) {
    Prefs::SetString("Sample_F", "not a float");         // wrong kind: keeps its value
    Prefs::SetFloat("Sample_I", 3.0f);                   // wrong kind
    Prefs::SetString("Sample_L", "12abc");               // 64-bit text that is not a number
    Prefs::SetString("Sample_FL_key", "1,x,,2.5");       // bad pieces load as 0
    Prefs::SetString("Sample_IL_key", "7,99999999999");  // out of range loads as 0
    Prefs::SetString("Sample_D_key", "1,oops,2");
    Prefs::SetInt("Sample_D_1", 1);
    Prefs::SetInt("Sample_D_2", 0);
    Prefs::SetString("Sample_S", "kept");
    Sample::D = {{9, true}};  // loading adds to the dictionary, it does not empty it
    Sample::StaticLoad();
    EXPECT_EQ(Sample::F, 1.5f);
    EXPECT_EQ(Sample::I, 4);
    EXPECT_EQ(Sample::L, 5);
    // A bad or empty piece becomes 0 instead of being dropped, so the others keep their positions:
    // "1,x,,2.5" gives four elements with 2.5 still at index 3.
    EXPECT_EQ(Sample::FL, (std::vector<float>{1, 0, 0, 2.5f}));
    EXPECT_EQ(Sample::IL, (std::vector<int32_t>{7, 0}));
    // In a dictionary a bad key is skipped, not turned into 0: 1 and 2 are added, "oops" is logged
    // and the earlier 9 remains.
    EXPECT_EQ(Sample::D, (std::map<float, bool>{{1, true}, {2, false}, {9, true}}));
    EXPECT_TRUE(platform::Debug::Contains("parse error @ load savedata : oops"));
    EXPECT_EQ(Sample::S, "kept");
    EXPECT_TRUE(Sample::isDataLoaded);

    // The next save replaces what could not be read: each stored form is kept aside first.
    const std::pair<const char*, const char*> aside[] = {
        {"Sample_F.damaged.1", "not a float"},
        {"Sample_I.damaged.1", "3"},
        {"Sample_L.damaged.1", "12abc"},
        {"Sample_FL_key.damaged.1", "1,x,,2.5"},
        {"Sample_IL_key.damaged.1", "7,99999999999"},
        {"Sample_D_key.damaged.1", "1,oops,2"},
    };
    // No save has been called, so the copies were made and flushed by the load itself, while the
    // original values were still there.
    for (const auto& [key, text] : aside) {
        ASSERT_TRUE(Stored().count(key)) << key;
        // The copy is a text whatever kind the entry had, so the float 3.0 found under Sample_I is
        // kept as "3".
        EXPECT_EQ(Stored().at(key), platform::PrefsValue(std::string(text))) << key;
    }
    EXPECT_EQ(Stored().count("Sample_S.damaged.1"), 0u);
    EXPECT_TRUE(platform::Debug::Contains("Sample_I holds another kind of value", platform::LogLevel::Error));
}

TEST_F(RecordStoreTest, AnEmptyDictionaryLeavesEarlierEntriesInPlace) {
    Sample::StaticLoad();
    Sample::D = {{1, true}, {3, true}};
    Sample::StaticSave();
    // Unlike an empty list, an empty dictionary writes nothing, not even its key text. The stored
    // "1,3" stays, so a load in a later process brings both entries back.
    Sample::D.clear();
    Sample::StaticSave();
    EXPECT_EQ(Stored().at("Sample_D_key"), platform::PrefsValue(std::string("1,3")));
    EXPECT_EQ(Stored().at("Sample_D_3"), platform::PrefsValue(1));
}

TEST_F(RecordStoreTest, FloatTextsAreShortAndReadBackExactly) {
    // Whole numbers carry neither point nor exponent, and a fraction has only the digits needed to
    // find the same float again: 0.1, not 0.100000001.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"}, {0.0f, "0"}, {-3.0f, "-3"}, {100000.0f, "100000"}, {0.5f, "0.5"}, {0.1f, "0.1"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(RecordStore::FloatText(v), text);
    // Values where lost digits would show: fractions with no exact binary form, very large and
    // very small numbers, the largest float and the smallest normal one. 16777217 is 2^24 + 1 and
    // is already rounded to 16777216 as a float, before any text is made.
    for (float v : {0.1f, 1.0f / 3.0f, 1e20f, -1e-20f, 16777217.0f, 3.4028235e38f, 1.17549435e-38f}) {
        float back = 0;
        ASSERT_TRUE(RecordStore::TryParseFloat(RecordStore::FloatText(v), back)) << v;
        EXPECT_EQ(back, v);
    }
}

}  // namespace
