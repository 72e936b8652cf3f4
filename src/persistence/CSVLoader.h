#pragma once
// Comma-separated designer tables. The format is deliberately simple and the tables rely on its
// quirks: every line is a row (empty lines too), every comma splits (quotes do not protect
// one), "\n" written as backslash-n is a line break, one quote is dropped at each end of a field
// and a doubled quote inside reads as one.
#include <string>
#include <string_view>
#include <vector>

using CSVRow = std::vector<std::string>;

class CSVLoader {
  public:
    // The rows of the text asset at a resource path; false when there is no such asset.
    static bool Load(std::string_view path, std::vector<CSVRow>& rows, std::string* filePath = nullptr);
    static std::vector<CSVRow> ReadLine(std::string_view csvFile);
};

// The framework's copy of the loader behaves the same.
using KestoCSVLoader = CSVLoader;
