#include "persistence/JsonSaveData.h"

#include <gtest/gtest.h>

#include "persistence/SaveFixture.h"

namespace {

using JsonSaveDataTest = SaveFixture;

bool Same(const ReleaseSaveData& a, const ReleaseSaveData& b) {
    return a.FacilityID == b.FacilityID && a.ID == b.ID && a.Paid == b.Paid && a.ItemCount == b.ItemCount;
}

TEST_F(JsonSaveDataTest, SavesTheExactCompactTextUnderItsKeyAndFlushes) {
    EXPECT_STREQ(JsonSaveData::SaveKey, "SaveDataJson");
    EXPECT_EQ(JsonSaveData::Data.ToText(), "{\"ObjRlsSaveData\":[]}");
    JsonSaveData::Data.ObjRlsSaveData = {{3000, 0, 50, 3}};
    JsonSaveData::Save();
    ASSERT_TRUE(Stored().count("SaveDataJson"));
    EXPECT_EQ(std::get<std::string>(Stored().at("SaveDataJson")),
              "{\"ObjRlsSaveData\":[{\"FacilityID\":3000,\"ID\":0,\"Paid\":50,\"ItemCount\":3}]}");
    Relaunch();
    EXPECT_TRUE(JsonSaveData::Data.ObjRlsSaveData.empty());
    JsonSaveData::Load();
    ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
    EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[0], {3000, 0, 50, 3}));
}

TEST_F(JsonSaveDataTest, ReadingIgnoresUnknownMembersAndReadsMissingOrOddOnesAsZero) {
    JsonSaveData parsed;
    ASSERT_TRUE(JsonSaveData::TryParse(
        R"({"Other":1,"ObjRlsSaveData":[{"Extra":"x","ItemCount":4,"ID":2,"FacilityID":2001},)"
        R"({"FacilityID":100,"Paid":"12"},{"FacilityID":1000,"Paid":2.5,"ItemCount":9999999999},7,)"
        R"({"FacilityID":-5,"ID":-1}]})",
        parsed));
    ASSERT_EQ(parsed.ObjRlsSaveData.size(), 4u);  // the bare 7 is no record
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[0], {2001, 2, 0, 4}));
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[1], {100, 0, 0, 0}));
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[2], {1000, 0, 0, 0}));
    EXPECT_TRUE(Same(parsed.ObjRlsSaveData[3], {-5, -1, 0, 0}));

    ASSERT_TRUE(JsonSaveData::TryParse("{}", parsed));
    EXPECT_TRUE(parsed.ObjRlsSaveData.empty());
}

TEST_F(JsonSaveDataTest, AnUnreadableDocumentLeavesDataAsItWas) {
    JsonSaveData::Load();  // first run: nothing stored
    EXPECT_TRUE(JsonSaveData::Data.ObjRlsSaveData.empty());

    JsonSaveData::Data.ObjRlsSaveData = {{3000, 0, 50, 3}};
    for (const char* text : {"", "{\"ObjRlsSaveData\":[", "not json", "[1,2]", "42", "\xff\xfe"}) {
        platform::Prefs::SetString(JsonSaveData::SaveKey, text);
        JsonSaveData::Load();
        ASSERT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u) << text;
        EXPECT_TRUE(Same(JsonSaveData::Data.ObjRlsSaveData[0], {3000, 0, 50, 3})) << text;
    }
    platform::Prefs::SetInt(JsonSaveData::SaveKey, 1);
    JsonSaveData::Load();
    EXPECT_EQ(JsonSaveData::Data.ObjRlsSaveData.size(), 1u);
    EXPECT_EQ(Stored().count("SaveDataJson"), 0u);  // reading never rewrites the entry
}

}  // namespace
