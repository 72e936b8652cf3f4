#pragma once
// Turns a CSV table into row objects. A row class has a default constructor and
//   bool Input(const CSVRow& fields, std::string& error)
// which takes the first row it sees as the header and every later one as data. A row that does
// not read stops the load: the rows before it stay, and the error names the file and the line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/CSVLoader.h"

class MasterDataLoader {
  public:
    template <typename Row>
    static bool LoadMasterData(std::vector<Row>& input, std::string_view path, std::string* error = nullptr) {
        std::vector<CSVRow> rows;
        std::string file;
        if (!CSVLoader::Load(path, rows, &file)) {
            if (error) *error = file + ": cannot be read";
            return false;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            Row row;
            std::string what;
            if (!row.Input(rows[i], what)) {
                if (error) *error = file + ": line " + std::to_string(i + 1) + ": " + what;
                return false;
            }
            input.push_back(std::move(row));
        }
        return true;
    }

    // Resources load at once, so this completes inside the call: onEnd(success) runs before it
    // returns. A list that already holds rows is left alone (each table is parsed once).
    template <typename Row>
    static void LoadMasterDataAsync(std::vector<Row>& input, std::string_view path,
                                    const std::function<void(bool ok, const std::string& error)>& onEnd) {
        std::string error;
        bool ok = input.empty() ? LoadMasterData(input, path, &error) : true;
        if (onEnd) onEnd(ok, error);
    }
};

using KestoMasterDataLoader = MasterDataLoader;
