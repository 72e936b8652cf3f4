/*
 * Pins down how text is split into rows and fields: each comma separates, even inside quotes, and
 * doubled quotes become one.
 */
#include "persistence/CSVLoader.h"

#include <gtest/gtest.h>

using Rows = std::vector<CSVRow>;

TEST(CSVLoaderTest, FieldQuirks) {
    struct Case {
        const char* line;
        CSVRow fields;
    } cases[] = {
        {"\"abc\"", {"abc"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"one\\ntwo", {"one\ntwo"}},
        {"a,\"b,c\"", {"a", "b", "c"}},  // quotes do not protect a comma
        {"x,,y", {"x", "", "y"}},
        {"\"\"", {""}},
        {"say \"\"hi\"\"", {"say \"hi\""}},  // no quote at the start: only the end one goes
    };
    for (const auto& c : cases) {
        Rows rows = CSVLoader::ReadLine(c.line);
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0], c.fields) << c.line;
    }
}

// A carriage return and line feed together make one break, and the final break adds no row. An
// empty line is a row with one empty field, but empty text has no rows.
TEST(CSVLoaderTest, EveryLineBreakEndsARowAndEmptyLinesAreRows) {
    Rows rows = CSVLoader::ReadLine("h1,h2\r\na,b\rc,d\n\ne,f\n");
    Rows expected = {{"h1", "h2"}, {"a", "b"}, {"c", "d"}, {""}, {"e", "f"}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(CSVLoader::ReadLine("").empty());
}
