/*
 * Checks how CSV master tables are loaded into static lists and looked up. LoadStartupTables reads
 * the name table and ends either initialised or with a message in LoadError, while the shop tests
 * call MasterDataLoader themselves and then FormatData, which prepares the lookups by type and id.
 * Tests that call UseTable read a small table from a temporary folder, and those that leave the
 * assets root alone read the shipped files. The lists and flags are static, so the fixture resets
 * them before and after each test.
 */
#include "persistence/MasterDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "persistence/MasterDataLoader.h"
#include "persistence/MasterNameData.h"
#include "persistence/MasterShopData.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TempDir.h"

class MasterDataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { MasterDataManager::Reset(); }
    void TearDown() override {
        MasterDataManager::Reset();
        // Without this the next test would look for its tables in this test's temporary folder.
        platform::Resources::ClearAssetsRoot();
        platform::Debug::SetCapture(false);
    }
    // Writes one table and points the assets root at it. The folder is created first, because an
    // ofstream does not create directories.
    void UseTable(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(_dir.File("MasterData"));
        // Binary mode keeps line ends and the byte order mark exactly as given. The stream is a
        // temporary, so the file is closed before any load starts.
        std::ofstream(_dir.File("MasterData/" + name + ".csv"), std::ios::binary) << text;
        platform::Resources::SetAssetsRoot(_dir.Path());
    }
    TempDir _dir;
};

TEST_F(MasterDataManagerTest, ShippedNameTableLoadsAtStartUp) {
    EXPECT_TRUE(MasterDataManager::LoadStartupTables());
    EXPECT_TRUE(MasterDataManager::IsInitialized);
    ASSERT_FALSE(MasterNameData::AllData.empty());
    EXPECT_NE(MasterNameData::AllData[0].name, "name");  // the header's row is gone
    const int n = static_cast<int>(MasterNameData::AllData.size());
    // An index outside the table wraps around: the row count itself leads to the first row and -1
    // to the last.
    EXPECT_EQ(MasterNameData::Factory(n).name, MasterNameData::AllData[0].name);
    EXPECT_EQ(MasterNameData::Factory(-1).name, MasterNameData::AllData.back().name);
    // Loading again parses nothing twice.
    EXPECT_TRUE(MasterDataManager::LoadStartupTables());
    EXPECT_EQ(static_cast<int>(MasterNameData::AllData.size()), n);
}

TEST_F(MasterDataManagerTest, HeaderColumnsAreFoundByName) {
    // The text starts with a UTF-8 byte order mark, and "name" stands at columns 1 and 2, so the
    // value must come from column 2.
    UseTable("data_name", "\xEF\xBB\xBFid,name,name\n1,Ann,Bea\n2,Cid,Dot\n");
    ASSERT_TRUE(MasterDataManager::LoadStartupTables()) << MasterDataManager::LoadError;
    ASSERT_EQ(MasterNameData::AllData.size(), 2u);
    EXPECT_EQ(MasterNameData::AllData[0].name, "Bea");  // a repeated column keeps its last index
}

TEST_F(MasterDataManagerTest, NameTableWithoutTheColumnEndsTheLoadWithAMessage) {
    platform::Debug::SetCapture(true);
    UseTable("data_name", "title\nAnn\n");
    EXPECT_FALSE(MasterDataManager::LoadStartupTables());
    EXPECT_FALSE(MasterDataManager::IsInitialized);
    // Ended and initialised are separate states: code waiting for the load can stop even though no
    // table is usable.
    EXPECT_TRUE(MasterDataManager::IsLoadEnded());
    EXPECT_EQ(MasterDataManager::LoadError,
              _dir.File("MasterData/data_name.csv") + ": line 2: the header has no column \"name\"");
    EXPECT_TRUE(platform::Debug::Contains("no column \"name\"", platform::LogLevel::Error));
}

TEST_F(MasterDataManagerTest, MissingNameTableEndsTheLoad) {
    // The root is a folder without a MasterData directory, so the file cannot be opened.
    platform::Resources::SetAssetsRoot(_dir.Path());
    EXPECT_FALSE(MasterDataManager::LoadStartupTables());
    EXPECT_TRUE(MasterDataManager::IsLoadEnded());
    EXPECT_NE(MasterDataManager::LoadError.find("data_name.csv: cannot be read"), std::string::npos);
    EXPECT_EQ(MasterNameData::Factory(3).name, "");  // no rows: a default row, no crash
}

TEST_F(MasterDataManagerTest, ShopLookupsUseTheOneBasedIdAndDefaultWhenAbsent) {
    EXPECT_EQ(MasterShopData::Factory(0, 0).value, 1);  // table not loaded

    UseTable("data_shop", "type,id,value\n1,1,5\n1,2,8\n1,2,9\n");
    // Must precede the lookups below, which use an index from 0 while the table's ids start at 1:
    // Factory(1, 0) finds id 1 with value 5, and Factory(1, 1) finds id 2.
    std::string error;
    ASSERT_TRUE(MasterDataLoader::LoadMasterData(MasterShopData::AllData, MasterShopData::Path, &error))
        << error;
    MasterShopData::FormatData();
    EXPECT_EQ(MasterShopData::AllData.size(), 3u);
    EXPECT_TRUE(MasterShopData::Exists(1, 0));
    EXPECT_EQ(MasterShopData::Factory(1, 0).value, 5);
    EXPECT_EQ(MasterShopData::Factory(1, 1).value, 9);  // the later row with the same pair wins
    EXPECT_FALSE(MasterShopData::Exists(1, 2));
    EXPECT_EQ(MasterShopData::Factory(1, 2).value, 1);
    // Turning this index into an id by adding 1 would overflow int32_t, yet the answer must simply
    // be that no such row exists.
    EXPECT_FALSE(MasterShopData::Exists(1, 2147483647));
}

TEST_F(MasterDataManagerTest, BadShopCellStopsTheLoadKeepingEarlierRows) {
    UseTable("data_shop", "type,id,value\n1,1,5\n1,2,x\n1,3,7\n");
    std::string error;
    // Reading stops at the "x", so the row 1,3,7 is never added.
    EXPECT_FALSE(MasterDataLoader::LoadMasterData(MasterShopData::AllData, MasterShopData::Path, &error));
    EXPECT_EQ(MasterShopData::AllData.size(), 2u);  // the header's row and 1,1,5
    EXPECT_EQ(error, _dir.File("MasterData/data_shop.csv") +
                         ": line 3: column \"value\": \"x\" is not a whole number");
    EXPECT_TRUE(MasterShopData::FormattedData.empty());
}

TEST_F(MasterDataManagerTest, ShippedShopTableReads) {
    std::string error;
    ASSERT_TRUE(MasterDataLoader::LoadMasterData(MasterShopData::AllData, MasterShopData::Path, &error))
        << error;
    MasterShopData::FormatData();
    // Checks only that the shipped table yields lookups, so its values can change without breaking
    // the test.
    EXPECT_FALSE(MasterShopData::FormattedData.empty());
}
