/*
 * Splits table text into rows of cleaned fields. Load fetches the asset text and passes it to
 * ReadLine, which cuts it into lines; each line is then cut at its commas, and only after that is
 * each field cleaned, so a line break produced by the cleaning cannot start a new row.
 */
#include "persistence/CSVLoader.h"

#include "platform/Resources.h"

namespace {

// Resumes behind each match in the source, so inserted text is not scanned again: four quotes
// become two. An empty from would never advance.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (s.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(s, start, std::string::npos);
    s = std::move(out);
}

std::string CleanField(std::string_view raw) {
    std::string field(raw);
    ReplaceAll(field, "\\n", "\n");
    // The outer quotes must go before doubled ones shrink: "a ""b""" first becomes a ""b"" and
    // then a "b".
    if (field.find('"') != std::string::npos) {
        if (!field.empty() && field.front() == '"') field.erase(0, 1);
        if (!field.empty() && field.back() == '"') field.pop_back();
    }
    if (field.find('"') != std::string::npos) ReplaceAll(field, "\"\"", "\"");
    return field;
}

CSVRow SplitLine(std::string_view line) {
    CSVRow row;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            // What follows the last comma is a field even when empty, so "a," gives two fields and
            // an empty line gives one.
            row.push_back(CleanField(line.substr(start)));
            return row;
        }
        row.push_back(CleanField(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

}  // namespace

std::vector<CSVRow> CSVLoader::ReadLine(std::string_view csvFile) {
    // Lines end at "\n", "\r" or "\r\n"; a final line break does not start another line.
    std::vector<CSVRow> rows;
    size_t pos = 0;
    while (pos < csvFile.size()) {
        size_t end = csvFile.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            rows.push_back(SplitLine(csvFile.substr(pos)));
            break;
        }
        rows.push_back(SplitLine(csvFile.substr(pos, end - pos)));
        pos = end + 1;
        if (csvFile[end] == '\r' && pos < csvFile.size() && csvFile[pos] == '\n') ++pos;
    }
    return rows;
}

bool CSVLoader::Load(std::string_view path, std::vector<CSVRow>& rows, std::string* filePath) {
    std::string text;
    if (!platform::Resources::TryLoadText(path, text, filePath)) return false;
    rows = ReadLine(text);
    return true;
}
