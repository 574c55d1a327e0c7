// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture reader's one rule: LF-ended lines, joined with CR LF and no break after the last;
// a missing fixture fails the test that asks for it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

TEST(ReadFixture, JoinsTheLinesAsAnOutputBoxHoldsThem) {
    const std::string text = testing::ReadFixture("envelope_opening_aa.txt");
    ASSERT_TRUE(
        text.starts_with(";Serie AA, k1 = 1, Oper. <X>, Inviluppo lineare\r\nkamp1  linseg  0,"))
        << text;
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_EQ(text.find("\r\n", text.find("\r\n") + 2), std::string::npos) << "two lines only";
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
}

TEST(NamedLines, SplitsEachLineAtItsTab) {
    const auto rows = testing::NamedLines("table_edges.txt");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].first, "negative generator keeps the values");
    EXPECT_EQ(rows[0].second, "f 1 0 512 -7 0 256 10 256 20");
    for (const auto& [name, text] : rows) {
        EXPECT_EQ(name.find_first_of("\t\r"), std::string::npos) << name;
        EXPECT_EQ(text.find_first_of("\t\r"), std::string::npos) << text;
    }
}

TEST(ReadFixture, AMissingFixtureFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(testing::ReadFixture("no_such_fixture.txt"),
                            "missing fixture no_such_fixture.txt");
    EXPECT_NONFATAL_FAILURE(testing::NamedLines("no_such_fixture.txt"),
                            "missing fixture no_such_fixture.txt");
}

}  // namespace
}  // namespace tivarno
