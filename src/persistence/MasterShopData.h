#pragma once
// The shop table "MasterData/data_shop": rows of type, id and value, filed by type and id.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "persistence/CSVLoader.h"

class MasterShopData {
  public:
    static constexpr const char* Path = "MasterData/data_shop";

    static std::vector<MasterShopData> AllData;  // file order; the header's row until FormatData
    static std::map<std::string, int> Column;    // column name -> field index, from the header
    static std::map<int32_t, std::map<int32_t, MasterShopData>> FormattedData;  // [type][id]

    int32_t type = 1;
    int32_t id = 1;
    int32_t value = 1;

    // The header while Column is empty, else a data row. False when a column is missing or a
    // cell is not a 32-bit whole number.
    bool Input(const CSVRow& fields, std::string& error);

    // Drops the header's row and files every row under [type][id]; a later row replaces an
    // earlier one with the same pair.
    static void FormatData();
    // The table's ids are 1-based, the game's item index 0-based: both look up id + 1.
    static bool Exists(int32_t type, int32_t id);
    // The row, or a default row (type 1, id 1, value 1) when there is none.
    static MasterShopData Factory(int32_t type, int32_t id);
    static void Clear();
};
