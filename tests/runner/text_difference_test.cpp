// SPDX-License-Identifier: GPL-3.0-or-later
// Showing differing texts: line breaks and spaces must be visible, the first difference named.
#include "tools/scenario/text_difference.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tivarno::scenario {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// A text and the exact quoted form expected for it, surrounding quotes included.
struct VisibleCase {
    const char* name;
    QString text;
    const char* shown;
};

class VisibleText : public ::testing::TestWithParam<VisibleCase> {};

// The result must be fit for one output line, so line breaks come out as escapes and the quotes
// show where trailing spaces end.
TEST_P(VisibleText, QuotesAndEscapes) {
    EXPECT_EQ(Visible(GetParam().text).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, VisibleText,
                         ::testing::Values(VisibleCase{"empty", "", "\"\""},
                                           VisibleCase{"trailing_space", "0.1 ", "\"0.1 \""},
                                           VisibleCase{"crlf", "a\r\nb", R"("a\r\nb")"},
                                           VisibleCase{"lone_cr_and_lf", "a\rb\nc", R"("a\rb\nc")"},
                                           VisibleCase{"tab_quote_backslash", "\t\"\\",
                                                       R"("\t\"\\")"},
                                           VisibleCase{"control", QString(QChar(1)), R"("\u0001")"},
                                           VisibleCase{"accent", QString::fromUtf8("è"), "\"è\""}),
                         RowName{});

// Columns count from 1: the texts share the three characters of "0.1", so the difference is at
// column 4, where one text has a space and the other has ended. Texts of a single line get one
// detail line each.
TEST(DescribeDifference, ShortTextsSideBySide) {
    const Difference d = DescribeDifference("0.1", "0.1 ");
    EXPECT_EQ(d.summary.toStdString(), "text differs at line 1, column 4");
    EXPECT_EQ(d.details, (QStringList{"  expected: \"0.1\"", "  actual:   \"0.1 \""}));
}

TEST(DescribeDifference, LongTextsLineByLineWithTheFirstDifferingLineMarked) {
    const Difference d = DescribeDifference("uno\r\ndue\r\ntre", "uno\r\ndue \r\ntre");
    EXPECT_EQ(d.summary.toStdString(), "text differs at line 2, column 4");
    EXPECT_EQ(d.details, (QStringList{"  expected (3 lines):", R"(    "uno\r\n")",
                                      R"(  > "due\r\n")", R"(    "tre")", "  actual (3 lines):",
                                      R"(    "uno\r\n")", R"(  > "due \r\n")", R"(    "tre")"}));
}

// A lone line feed also ends a line, so both texts have two lines and differ right after the "a",
// at column 2. Entries 0 and 3 of the details are the headings, which makes 1 and 4 the first line
// of each text.
TEST(DescribeDifference, LineFeedWithoutCarriageReturnShows) {
    const Difference d = DescribeDifference("a\r\nb", "a\nb");
    EXPECT_EQ(d.summary.toStdString(), "text differs at line 1, column 2");
    EXPECT_EQ(d.details.at(1).toStdString(), R"(  > "a\r\n")");
    EXPECT_EQ(d.details.at(4).toStdString(), R"(  > "a\n")");
}

TEST(DescribeDifference, MissingTailIsAnEmptyLastLine) {
    const Difference d = DescribeDifference("a\r\n", "a");
    EXPECT_EQ(d.summary.toStdString(), "text differs at line 1, column 2");
    EXPECT_EQ(d.details, (QStringList{"  expected (2 lines):", R"(  > "a\r\n")", R"(    "")",
                                      "  actual (1 line):", R"(  > "a")"}));
}

// With nothing in common the position is the very start, and the empty text is shown as a pair of
// quotes.
TEST(DescribeDifference, EmptyActualText) {
    const Difference d = DescribeDifference("x", "");
    EXPECT_EQ(d.summary.toStdString(), "text differs at line 1, column 1");
    EXPECT_EQ(d.details, (QStringList{"  expected: \"x\"", "  actual:   \"\""}));
}

}  // namespace
}  // namespace tivarno::scenario
