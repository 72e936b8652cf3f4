// The README is the front door: it must read as markdown (a heading, the two commands in a code
// block, a well-formed options table), its options must be the program's, and everything it
// points to must be in the repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(QUORVALE_SOURCE_DIR);

std::vector<std::string> ReadmeLines() {
    std::istringstream in(testing_support::ReadFile((kRoot / "README.md").string()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The cells' separators of a table row (a backslash-escaped bar is text).
int Bars(const std::string& row) {
    int n = 0;
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == '|' && (i == 0 || row[i - 1] != '\\')) ++n;
    return n;
}

std::set<std::string> Options(const std::string& text) {
    std::set<std::string> out;
    static const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

}  // namespace

TEST(ReadmeTest, ReadsAsMarkdownWithTheTwoCommandsAndAWellFormedTable) {
    const auto lines = ReadmeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("# ")) << "the first line is the heading: " << lines.front();

    // Right under the heading, an indented code block holding both commands.
    size_t i = 1;
    while (i < lines.size() && lines[i].empty()) ++i;
    std::string block;
    for (; i < lines.size() && lines[i].starts_with("    "); ++i) block += lines[i] + "\n";
    EXPECT_NE(block.find("make run"), std::string::npos) << "a code block with `make run` under the heading";
    EXPECT_NE(block.find("make test"), std::string::npos) << "and `make test`";
    EXPECT_TRUE(i < lines.size() && lines[i].empty()) << "the block ends with a blank line";

    // One table: a header, its rule, then rows of two cells, each line nothing but a row.
    size_t header = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with("| option |")) header = i;
    ASSERT_GT(header, 0u) << "the options table";
    EXPECT_EQ(lines[header + 1], "|---|---|");
    int rows = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (!lines[n].starts_with("|")) continue;
        EXPECT_EQ(Bars(lines[n]), 3) << "line " << n + 1 << ": " << lines[n];
        const bool inTable = n == header || (n > header && lines[n - 1].starts_with("|"));
        EXPECT_TRUE(inTable) << "line " << n + 1 << " is a row outside the table";
        if (n > header + 1 && lines[n].starts_with("| `--")) ++rows;
    }
    EXPECT_GT(rows, 10);
}

TEST(ReadmeTest, TheOptionsTableNamesExactlyTheOptionsOfHelp) {
    std::string table;
    for (const std::string& line : ReadmeLines())
        if (line.starts_with("| `--")) table += line.substr(0, line.find('|', 2)) + "\n";  // the first cell
    auto help = testing_support::RunGameWithStreams("--help");
    ASSERT_EQ(help.status, 0);
    std::string listed;
    std::istringstream in(help.out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("  --")) listed += line.substr(0, line.find(' ', 2)) + "\n";
    EXPECT_EQ(Options(table), Options(listed));
}

TEST(ReadmeTest, EverythingItLinksToIsInTheRepository) {
    static const std::regex link(R"(\]\(([^)#]+)\))");
    int links = 0;
    for (const std::string& line : ReadmeLines()) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos) continue;
            ++links;
            EXPECT_TRUE(std::filesystem::exists(kRoot / target)) << target;
        }
    }
    EXPECT_GE(links, 2) << "the picture and the architecture notes";
}
