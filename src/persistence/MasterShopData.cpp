/*
 * Parses shop rows and files them for lookup by type and id. Input fills one row through ReadInt,
 * FormatData then copies the rows into the nested map, and Exists and Factory read only that map,
 * so nothing is found before FormatData has run.
 */
#include "persistence/MasterShopData.h"

#include <limits>

#include "framework/UtilIndex.h"

std::vector<MasterShopData> MasterShopData::AllData;
std::map<std::string, int> MasterShopData::Column;
std::map<int32_t, std::map<int32_t, MasterShopData>> MasterShopData::FormattedData;

namespace {
// Leaves out untouched on failure and names the column in error. Input chains the calls with &&,
// so the first bad column is the one reported.
bool ReadInt(const CSVRow& fields, const char* column, int32_t& out, std::string& error) {
    auto it = MasterShopData::Column.find(column);
    if (it == MasterShopData::Column.end()) {
        error = std::string("the header has no column \"") + column + "\"";
        return false;
    }
    if (static_cast<size_t>(it->second) >= fields.size()) {
        error = std::string("no cell for column \"") + column + "\"";
        return false;
    }
    const std::string& cell = fields[static_cast<size_t>(it->second)];
    int v = 0;
    if (!Util::TryParseInt(cell, v)) {
        error = std::string("column \"") + column + "\": \"" + cell + "\" is not a whole number";
        return false;
    }
    out = v;
    return true;
}
}  // namespace

bool MasterShopData::Input(const CSVRow& fields, std::string& error) {
    if (Column.empty()) {
        for (size_t i = 0; i < fields.size(); ++i) Column[fields[i]] = static_cast<int>(i);
        return true;
    }
    return ReadInt(fields, "type", type, error) && ReadInt(fields, "id", id, error) &&
           ReadInt(fields, "value", value, error);
}

void MasterShopData::FormatData() {
    // The header's row holds the defaults, type 1 and id 1, and would be filed under [1][1] if it
    // were not dropped first.
    if (!AllData.empty()) AllData.erase(AllData.begin());
    for (const auto& row : AllData) FormattedData[row.type][row.id] = row;
}

bool MasterShopData::Exists(int32_t type, int32_t id) {
    // id + 1 would overflow for this value.
    if (id == std::numeric_limits<int32_t>::max()) return false;
    auto t = FormattedData.find(type);
    return t != FormattedData.end() && t->second.count(id + 1) > 0;
}

MasterShopData MasterShopData::Factory(int32_t type, int32_t id) {
    // Checked first because operator[] below would insert an entry for an unknown pair. Factory(2,
    // 0) returns the row filed under [2][1].
    if (!Exists(type, id)) return {};
    return FormattedData[type][id + 1];
}

void MasterShopData::Clear() {
    AllData.clear();
    Column.clear();
    FormattedData.clear();
}
