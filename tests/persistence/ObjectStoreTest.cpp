/*
 * Saves records, lists and maps through the Store front end and reads them back, with the
 * fixture's in-memory store underneath. Three layers meet here: Store turns objects into text,
 * platform::Prefs holds that text under a key, and Stored() shows what has been flushed. Damaged
 * entries are planted straight into platform::Prefs, so the load path is tried without the save
 * path. The last test compares which front ends flush by looking at the flushed map after each
 * call.
 */
#include <gtest/gtest.h>

#include "framework/KestoUL/Utils/Prefs.h"
#include "persistence/KestoPrefsUtil.h"
#include "persistence/Prefs.h"
#include "persistence/SaveFixture.h"

using Store = KestoUL::Utils::Prefs;

namespace {

enum class Channel : int32_t { Bgm = 1, Se = 2 };

// Shaped like the application record: plain public fields.
struct AppRecord {
    // Names the root element a stored record must have: text whose root is Other is refused in the
    // tests below.
    static constexpr const char* XmlName = "KestoAppData";
    std::string UUID;
    int64_t LastLaunchTimeUnix = 0;
    int32_t SoundBGMVolume = 70;
    float Gain = 1;
    bool Muted = false;
    Channel Main = Channel::Bgm;
    std::vector<std::string> Tags;
    std::map<std::string, int32_t> Counters;
    template <class A>
    void Serialize(A& a) {
        // One visitor serves both directions, and the names given here are the element names in
        // the stored text. Renaming one makes older entries read as if the field were missing, so
        // it falls back to its default.
        a("UUID", UUID);
        a("LastLaunchTimeUnix", LastLaunchTimeUnix);
        a("SoundBGMVolume", SoundBGMVolume);
        a("Gain", Gain);
        a("Muted", Muted);
        a("Main", Main);
        a("Tags", Tags);
        a("Counters", Counters);
    }
    // Compares every field exactly, so Gain = 0.1f has to come back as the very same float, not a
    // rounded one.
    bool operator==(const AppRecord&) const = default;
};

using ObjectStoreTest = SaveFixture;

TEST_F(ObjectStoreTest, AnObjectReadsBackUnchanged) {
    AppRecord rec;
    rec.UUID = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
    rec.LastLaunchTimeUnix = -1700000000123LL;
    rec.SoundBGMVolume = -5;
    rec.Gain = 0.1f;
    rec.Muted = true;
    rec.Main = Channel::Se;
    // Strings that plain XML text tends to lose: empty, outer spaces, markup characters, a
    // carriage return, and \x01, which XML 1.0 cannot hold at all.
    rec.Tags = {"", "  spaced  ", "<tag> & \"q\" 'a'", "line\r\nbreak\t\x01", "日本語"};
    rec.Counters = {{"a", 1}, {"", -2}};
    Store::SetData("app_data_dev", rec);
    EXPECT_TRUE(Stored().empty());  // SetData does not flush
    const std::optional<AppRecord> back = Store::Load<AppRecord>("app_data_dev");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, rec);
}

TEST_F(ObjectStoreTest, AbsentOrUnreadableEntriesGiveTheEmptyValue) {
    EXPECT_FALSE(Store::Load<AppRecord>("missing").has_value());
    // Starts filled so that the emptiness checked below proves Load clears the caller's list.
    std::vector<int32_t> list = {9};
    EXPECT_TRUE(Store::Load("missing", list).empty());
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(Store::LoadArray<int32_t>("missing").has_value());
    std::map<int32_t, std::string> dict = {{1, "x"}};
    EXPECT_TRUE(Store::Load("missing", dict).empty());
    EXPECT_TRUE(dict.empty());

    // One bad field voids the whole record instead of leaving that field at its default.
    // 99999999999, for example, is above the int32 limit of 2147483647.
    const char* bad[] = {
        "",
        "garbage",
        "<KestoAppData>",
        "<Other></Other>",
        "<KestoAppData><SoundBGMVolume>12x</SoundBGMVolume></KestoAppData>",
        "<KestoAppData><SoundBGMVolume>99999999999</SoundBGMVolume></KestoAppData>",
        "<KestoAppData><Muted>yes</Muted></KestoAppData>",
        "<KestoAppData><UUID>&bogus;</UUID></KestoAppData>",
        "<KestoAppData></Wrong>",
    };
    for (const char* text : bad) {
        platform::Prefs::SetString("app", text);
        EXPECT_FALSE(Store::Load<AppRecord>("app").has_value()) << text;
    }
    platform::Prefs::SetInt("app", 3);  // another kind of value altogether
    EXPECT_FALSE(Store::Load<AppRecord>("app").has_value());

    // A parser that recursed once per open element would need 100000 nested calls here; the load
    // has to fail without running out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    platform::Prefs::SetString("app", deep);
    EXPECT_FALSE(Store::Load<AppRecord>("app").has_value());

    // Fields it does not know are ignored; missing ones keep their defaults.
    platform::Prefs::SetString("app",
                               "<?xml version=\"1.0\"?><KestoAppData extra='1'><Unknown><x/></Unknown>"
                               "<UUID>u</UUID><!-- note --></KestoAppData>");
    const auto partial = Store::Load<AppRecord>("app");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->UUID, "u");
    EXPECT_EQ(partial->SoundBGMVolume, 70);
}

TEST_F(ObjectStoreTest, CollectionsAndTheBinaryForm) {
    Store::SetData("list", std::vector<float>{1.5f, -2});
    std::vector<float> list;
    EXPECT_EQ(Store::Load("list", list), (std::vector<float>{1.5f, -2}));
    EXPECT_EQ(list.size(), 2u);

    const std::map<int32_t, std::string> dict = {{1, "one"}, {2, "two"}};
    Store::SetData("dict", dict);
    const std::string stored = platform::Prefs::GetString("dict");
    EXPECT_EQ(stored.find('<'), std::string::npos);  // Base64, not the XML text
    std::map<int32_t, std::string> loaded;
    Store::Load("dict", loaded);
    EXPECT_EQ(loaded, dict);
    // loaded still holds two entries from the read above, so an empty result shows that an
    // undecodable entry clears it.
    platform::Prefs::SetString("dict", "!!!not base64");
    EXPECT_TRUE(Store::Load("dict", loaded).empty());
}

TEST_F(ObjectStoreTest, FrontEndsFlushWhereTheySay) {
    AppRecord rec;
    rec.UUID = "x";
    KestoPrefsUtil::Save("a", rec);
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(KestoPrefsUtil::Check("a"));
    ::Prefs::Save("b", rec);
    // The flush made by saving "b" also carries out "a", which was still pending.
    EXPECT_TRUE(Stored().count("a") && Stored().count("b"));
    EXPECT_EQ(::Prefs::Load<AppRecord>("b").UUID, "x");
    // This front end returns a plain record, so a missing key looks the same as a stored record of
    // defaults.
    EXPECT_EQ(::Prefs::Load<AppRecord>("nothing"), AppRecord{});

    ::Prefs::DeleteKey("a");
    EXPECT_EQ(Stored().count("a"), 0u);
    Store::Delete("b");
    EXPECT_EQ(Stored().count("b"), 0u);
    const int commits = disk.CommitCount();
    Store::Delete("b");  // absent: nothing, no flush
    EXPECT_EQ(disk.CommitCount(), commits);
}

}  // namespace
