#include "persistence/JsonSaveData.h"

#include <gtest/gtest.h>

#include "persistence/SaveFixture.h"

namespace {

using JsonSaveDataTest = SaveFixture;

TEST_F(JsonSaveDataTest, SavesCompactTextUnderItsKeyAndFlushes) {
    EXPECT_STREQ(JsonSaveData::SaveKey, "SaveDataJson");
    JsonSaveData::Data.Document["ObjRlsSaveData"] =
        nlohmann::json::array({{{"FacilityID", 3000}, {"ID", 0}, {"Paid", 50}, {"ItemCount", 3}}});
    JsonSaveData::Save();
    ASSERT_TRUE(Stored().count("SaveDataJson"));
    const std::string text = std::get<std::string>(Stored().at("SaveDataJson"));
    EXPECT_EQ(text.find(' '), std::string::npos);
    Relaunch();
    JsonSaveData::Load();
    EXPECT_EQ(JsonSaveData::Data.Document["ObjRlsSaveData"][0]["Paid"], 50);
}

TEST_F(JsonSaveDataTest, AnUnreadableDocumentIsTreatedAsAbsent) {
    JsonSaveData::Data.Document["kept"] = true;
    for (const char* text : {"", "{\"ObjRlsSaveData\":[", "not json", "[1,2]", "42", "\xff\xfe"}) {
        platform::Prefs::SetString(JsonSaveData::SaveKey, text);
        JsonSaveData::Load();
        EXPECT_EQ(JsonSaveData::Data.Document, nlohmann::json({{"kept", true}})) << text;
    }
    platform::Prefs::SetInt(JsonSaveData::SaveKey, 1);
    JsonSaveData::Load();
    EXPECT_TRUE(JsonSaveData::Data.Document["kept"]);
    EXPECT_EQ(Stored().count("SaveDataJson"), 0u);  // reading never rewrites the entry
}

TEST_F(JsonSaveDataTest, TextWithBadUtf8StillSaves) {
    JsonSaveData::Data.Document["name"] = std::string("bad\xff");
    JsonSaveData::Save();
    Relaunch();
    JsonSaveData::Load();
    EXPECT_TRUE(JsonSaveData::Data.Document.contains("name"));
}

}  // namespace
