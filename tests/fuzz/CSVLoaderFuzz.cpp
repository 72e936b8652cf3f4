// The CSV loader and the two master tables read through it. Any text splits into one row per
// line and one field per comma; fields the loader can represent read back from the quoted form
// unchanged; the tables take any rows without a crash and find each row by its (type, id).
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "persistence/CSVLoader.h"
#include "persistence/MasterNameData.h"
#include "persistence/MasterShopData.h"

namespace {

// Lines as the loader counts them: "\n", "\r" or "\r\n" end one; a last line needs no end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

// A field in quotes with its quotes doubled: the loader's one lossless form, for fields without
// a backslash or a line break.
std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

bool Representable(const CSVRow& row) {
    for (const std::string& f : row)
        if (f.find_first_of("\\\n") != std::string::npos) return false;
    return true;
}

}  // namespace

QUORVALE_FUZZ_TARGET(CSVLoader) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<CSVRow> rows = CSVLoader::ReadLine(text);

    const std::vector<std::string_view> lines = Lines(text);
    FUZZ_CHECK(rows.size() == lines.size());
    for (size_t i = 0; i < rows.size() && i < lines.size(); ++i) {
        size_t commas = 0;
        for (char c : lines[i]) commas += c == ',';
        FUZZ_CHECK(rows[i].size() == commas + 1, "line " + std::to_string(i + 1));
        for (const std::string& f : rows[i]) FUZZ_CHECK(f.find_first_of("\r,") == std::string::npos);
    }

    // rows -> text -> rows gives the same rows.
    std::vector<CSVRow> kept;
    std::string written;
    for (const CSVRow& row : rows) {
        if (!Representable(row)) continue;
        kept.push_back(row);
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) written += ',';
            written += Quoted(row[i]);
        }
        written += "\n";
    }
    FUZZ_CHECK(CSVLoader::ReadLine(written) == kept, written);

    // The shop table: every data row that reads is found by its pair, the last one winning.
    MasterShopData::Clear();
    bool allRead = true;
    for (const CSVRow& row : rows) {
        MasterShopData r;
        std::string error;
        if (!r.Input(row, error)) {
            FUZZ_CHECK(!error.empty());
            allRead = false;
            break;
        }
        MasterShopData::AllData.push_back(r);
    }
    if (allRead) {
        std::vector<MasterShopData> dataRows(
            MasterShopData::AllData.begin() + (MasterShopData::AllData.empty() ? 0 : 1),
            MasterShopData::AllData.end());
        MasterShopData::FormatData();
        std::map<std::pair<int32_t, int32_t>, int32_t> last;
        for (const MasterShopData& r : dataRows) last[{r.type, r.id}] = r.value;
        for (const auto& [key, value] : last) {
            if (key.second == std::numeric_limits<int32_t>::min()) continue;  // no 0-based index
            FUZZ_CHECK(MasterShopData::Exists(key.first, key.second - 1));
            FUZZ_CHECK(MasterShopData::Factory(key.first, key.second - 1).value == value);
        }
    }
    (void)MasterShopData::Factory(0, 0);
    (void)MasterShopData::Factory(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
    MasterShopData::Clear();

    // The name table: any row count, any index.
    MasterNameData::Clear();
    for (const CSVRow& row : rows) {
        MasterNameData r;
        std::string error;
        if (!r.Input(row, error)) break;
        MasterNameData::AllData.push_back(r);
    }
    MasterNameData::FormatData();
    for (int id : {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        (void)MasterNameData::Factory(id);
    MasterNameData::Clear();
    return 0;
}
