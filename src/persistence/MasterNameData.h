#pragma once
// The name table "MasterData/data_name": one name per row, column "name".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "persistence/CSVLoader.h"

class MasterNameData {
  public:
    static constexpr const char* Path = "MasterData/data_name";

    static std::vector<MasterNameData> AllData;              // file order; the header's row until FormatData
    static std::map<std::string, int> Column;                // column name -> field index, from the header
    static std::map<int32_t, MasterNameData> FormattedData;  // not filled for this table

    std::string name;
    std::string RawData;  // not filled

    // The header while Column is empty, else a data row. False when the row lacks the column.
    bool Input(const CSVRow& fields, std::string& error);

    // Drops the header's row.
    static void FormatData();
    // The row at id, wrapped around the table; a default row (and an error line) when the table
    // holds no rows.
    static MasterNameData Factory(int id);
    // Forgets the table, so it can be read again.
    static void Clear();
};
