/*
 * Fills the name table row by row and serves its rows by index. The loader stores a row object for
 * the header line too, so FormatData must run once after a load and before Factory. Whether Column
 * is empty tells Input which kind of line it has.
 */
#include "persistence/MasterNameData.h"

#include "framework/UtilIndex.h"
#include "platform/Log.h"

std::vector<MasterNameData> MasterNameData::AllData;
std::map<std::string, int> MasterNameData::Column;
std::map<int32_t, MasterNameData> MasterNameData::FormattedData;

bool MasterNameData::Input(const CSVRow& fields, std::string& error) {
    if (Column.empty()) {
        for (size_t i = 0; i < fields.size(); ++i) Column[fields[i]] = static_cast<int>(i);
        return true;
    }
    auto it = Column.find("name");
    if (it == Column.end()) {
        error = "the header has no column \"name\"";
        return false;
    }
    // With the header "id,name" the index is 1, so a row of one cell fails here instead of being
    // read past its end.
    if (static_cast<size_t>(it->second) >= fields.size()) {
        error = "no cell for column \"name\"";
        return false;
    }
    name = fields[static_cast<size_t>(it->second)];
    return true;
}

void MasterNameData::FormatData() {
    // Run a second time, this would drop a real row.
    if (!AllData.empty()) AllData.erase(AllData.begin());
}

MasterNameData MasterNameData::Factory(int id) {
    if (AllData.empty()) {
        platform::Debug::LogError("MasterNameData: the name table holds no rows");
        return {};
    }
    return AllData[static_cast<size_t>(Util::GetLoopID(id, static_cast<int>(AllData.size())))];
}

void MasterNameData::Clear() {
    AllData.clear();
    Column.clear();
    FormattedData.clear();
}
