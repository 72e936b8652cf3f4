/*
 * Checks how the game's parameters get from a JSON file into the object that Inst points to.
 * FromJson parses and validates a text into a given container, and Load reads the file from the
 * assets root and sets Inst when that works. A failure is reported as one text made of the file,
 * the path of the entry and the reason, and leaves the target or Inst as it was. Inst is static,
 * so the fixture sets it back to null after each test.
 */
#include "persistence/ParameterContainer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TempDir.h"

class ParameterContainerTest : public ::testing::Test {
  protected:
    // All three settings outlive a test; left in place they would give the next one a foreign
    // instance, assets folder or log capture.
    void TearDown() override {
        ParameterContainer::Inst = nullptr;
        platform::Resources::ClearAssetsRoot();
        platform::Debug::SetCapture(false);
    }
};

TEST_F(ParameterContainerTest, ShippedAssetLoads) {
    std::string error;
    ASSERT_TRUE(ParameterContainer::Load(error)) << error;
    ASSERT_NE(ParameterContainer::Inst, nullptr);
    auto& pc = *ParameterContainer::Inst;
    // These numbers repeat the shipped asset, so tuning one of them there means changing it here
    // as well.
    EXPECT_EQ(pc.GameSetting.PayCount, 10);
    EXPECT_FLOAT_EQ(pc.GameSetting.ActionInterval, 0.5f);
    EXPECT_FLOAT_EQ(pc.GameSetting.MoneyPayInterval, 0.05f);
    EXPECT_EQ(pc.GameSetting.PriceData[ItemID::EggGrean], 5);
    EXPECT_EQ(pc.GameSetting.PriceData[ItemID::EggRed], 8);
    EXPECT_EQ(pc.Coin.ClearBonus, 30);
    EXPECT_GE(pc.SkinData.size(), 3u);
    for (const auto& skin : pc.SkinData) EXPECT_FALSE(skin.Name.empty() || skin.Discription.empty());
    // Each type must have its own entry in the asset, since a lookup without one falls back to a
    // default mission and logs an error.
    for (auto type : {MissionData::TYPE::PinFall, MissionData::TYPE::UseReward, MissionData::TYPE::AddPin,
                      MissionData::TYPE::ClearMission}) {
        EXPECT_TRUE(pc.HasMissionData(type)) << ToString(type);
        EXPECT_EQ(pc.GetMissionData(type).Type, type);
    }
}

TEST_F(ParameterContainerTest, AbsentEntriesKeepClassDefaults) {
    ParameterContainer pc;
    std::string error;
    // GameSetting is present but holds one member, which shows that defaults are kept per entry:
    // naming an object in the file does not reset the members it leaves out.
    ASSERT_TRUE(ParameterContainer::FromJson(R"({"GameSetting": {"PayCount": 4}})", "p.json", pc, error))
        << error;
    EXPECT_EQ(pc.GameSetting.PayCount, 4);
    EXPECT_FLOAT_EQ(pc.GameSetting.ResultWinWaitTime, 1.5f);
    EXPECT_FLOAT_EQ(pc.GameSetting.GenerateTime, 1);
    EXPECT_EQ(pc.Coin.CubeValue, 1);
    EXPECT_TRUE(pc.DailyMissionDataList.empty());
}

TEST_F(ParameterContainerTest, BadFilesNameTheFileAndTheEntry) {
    // Every path leads to the exact entry, with array positions counted from 0. A misspelt name
    // such as PayCont is an error rather than being ignored. A mission type may be given by name
    // or by number: "AddPin" and 2 are the same type, so the second one is reported as a repeat.
    // 3000000000 is refused because it lies above 2147483647.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"GameSetting": {"PayCount": 0}})", "p.json: GameSetting.PayCount: must be at least 1"},
        {R"({"GameSetting": {"PayCount": 2.5}})", "p.json: GameSetting.PayCount: expected a whole number"},
        {R"({"GameSetting": {"ActionInterval": 0}})",
         "p.json: GameSetting.ActionInterval: must be greater than 0"},
        {R"({"GameSetting": {"PriceData": [{"Key": "EggBlue", "Value": 3}]}})",
         "p.json: GameSetting.PriceData[0].Key: unknown value \"EggBlue\""},
        {R"({"GameSetting": {"PayCont": 10}})", "p.json: GameSetting.PayCont: unknown entry"},
        {R"({"DailyMissionDataList": [{"Type": "AddPin"}, {"Type": 2}]})",
         "p.json: DailyMissionDataList[1].Type: a second mission of type AddPin"},
        {R"({"SkinData": [{"Name": 3}]})", "p.json: SkinData[0].Name: expected a text"},
        {R"({"SkinData": [{"Shirt": "#12345g"}]})", "p.json: SkinData[0].Shirt: expected a colour"},
        {R"({"SkinData": [{"Trousers": 255}]})", "p.json: SkinData[0].Trousers: expected a colour"},
        {R"({"SkinData": [{"Hat": "Tiara"}]})", "p.json: SkinData[0].Hat: unknown value \"Tiara\""},
        {R"({"Coin": {"ClearBonus": 3000000000}})", "p.json: Coin.ClearBonus: out of the 32-bit range"},
        {R"([1, 2])", "p.json: top level: expected an object"},
        {R"({"Coin": )", "p.json: top level: not valid JSON"},
    };
    for (const auto& c : cases) {
        ParameterContainer pc;
        // Marks the target so that a partial write would show; the ClearBonus case tries to set
        // this very field.
        pc.Coin.ClearBonus = 77;
        std::string error;
        EXPECT_FALSE(ParameterContainer::FromJson(c.json, "p.json", pc, error)) << c.json;
        // rfind with position 0 can match only at the start, so the error has to begin with the
        // message but may go on with further detail.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(pc.Coin.ClearBonus, 77) << "a failed read leaves the target alone";
    }
}

TEST_F(ParameterContainerTest, ASkinWithoutLookOrNameWearsTheShopColoursAndIsNamedByNumber) {
    ParameterContainer pc;
    std::string error;
    ASSERT_TRUE(ParameterContainer::FromJson(
        R"({"SkinData": [{"Name": "Farmer", "Shirt": "#65A30D", "Hat": "Straw"}, {"Discription": "?"}]})",
        "p.json", pc, error))
        << error;
    ASSERT_EQ(pc.SkinData.size(), 2u);
    // The six hex digits are read as one number, in upper or lower case: "#65A30D" becomes
    // 0x65a30d.
    EXPECT_EQ(pc.SkinData[0].Shirt, 0x65a30du);
    // An entry left out of a skin takes the value of a default SkinData.
    EXPECT_EQ(pc.SkinData[0].Trousers, SkinData{}.Trousers);
    EXPECT_EQ(pc.SkinData[0].HatStyle, SkinData::Hat::Straw);
    // The number is the array index plus one, so the nameless skin at index 1 becomes "Skin 2".
    EXPECT_EQ(pc.SkinData[1].Name, "Skin 2");
    EXPECT_EQ(pc.SkinData[1].HatStyle, SkinData{}.HatStyle);
}

TEST_F(ParameterContainerTest, LoadFailureKeepsTheInstanceAndLogsOnce) {
    TempDir dir;
    // Well-formed JSON with a value out of range, so the failure comes from validation and not
    // from parsing.
    std::ofstream(dir.File("ParameterContainer.json")) << R"({"GameSetting": {"GenerateTime": -1}})";
    platform::Resources::SetAssetsRoot(dir.Path());
    platform::Debug::SetCapture(true);
    platform::Debug::ClearCaptured();

    ParameterContainer previous;
    // Inst points at a local object here. previous is destroyed at the end of the test body, and
    // its destructor clears Inst before TearDown runs.
    ParameterContainer::Inst = &previous;
    std::string error;
    EXPECT_FALSE(ParameterContainer::Load(error));
    EXPECT_EQ(error,
              dir.File("ParameterContainer.json") + ": GameSetting.GenerateTime: must be greater than 0");
    // Inst changes only after a successful read, so parameters already in use stay in use when a
    // later load fails.
    EXPECT_EQ(ParameterContainer::Inst, &previous);
    EXPECT_TRUE(platform::Debug::Contains("GameSetting.GenerateTime", platform::LogLevel::Error));

    // The second argument is the file name without its extension: "Missing" is looked for as
    // Missing.json in the assets root.
    EXPECT_FALSE(ParameterContainer::Load(error, "Missing"));
    EXPECT_EQ(error, dir.File("Missing.json") + ": cannot be read");
    EXPECT_FALSE(ParameterContainer::Load(error, "../etc/passwd"));
}

TEST_F(ParameterContainerTest, MissingMissionTypeAnswersADefaultOfThatType) {
    platform::Debug::SetCapture(true);
    ParameterContainer pc;
    pc.DailyMissionDataList.push_back({MissionDispType::SingleGauge, MissionData::TYPE::AddPin, 20, 50, "x"});
    EXPECT_EQ(pc.GetMissionData(MissionData::TYPE::AddPin).Cnt, 20);
    const MissionData& missing = pc.GetMissionData(MissionData::TYPE::UseReward);
    // The answer carries the requested type and a count of 1, so the caller can go on with it; the
    // logged error tells that the entry was missing.
    EXPECT_EQ(missing.Type, MissionData::TYPE::UseReward);
    EXPECT_EQ(missing.Cnt, 1);
    EXPECT_TRUE(platform::Debug::Contains("no daily mission of type UseReward", platform::LogLevel::Error));
}

TEST_F(ParameterContainerTest, DestroyedInstanceClearsInst) {
    {
        // The inner block ends the container's life before the check. Without the clearing in its
        // destructor, Inst would be left pointing at a dead object.
        ParameterContainer pc;
        ParameterContainer::Inst = &pc;
    }
    EXPECT_EQ(ParameterContainer::Inst, nullptr);
}
