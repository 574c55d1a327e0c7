// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/envelope_design.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Checks the built-in rise-and-fall patterns and the functions that put a pattern, a level count
// and an operation sign into an envelope design. Named looks a pattern up, and PatternBreakpoints
// turns it into values, one letter per stage. SelectPattern, SelectLevels and SetOperationTag take
// a design and return a changed one, so the tests chain calls and compare the result with the
// earlier design.
TEST(EnvelopePatterns, TwoLevelGridRowsByFirstPairColumnsByLastPair) {
    const char* pairs[] = {"AA", "AB", "BA", "BB"};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(std::string(pairs[row]) + pairs[column]);
            // Four patterns to a row: row 1 and column 2 give index 4 * 1 + 2 = 6, which is "AB"
            // followed by "BA", so "ABBA".
            const EnvelopePattern& p =
                kTwoLevelPatterns.at(static_cast<std::size_t>(4 * row + column));
            EXPECT_EQ(p.name, std::string(pairs[row]) + pairs[column]);
            EXPECT_EQ(p.levelCount, 2);
            EXPECT_EQ(p.segmentCount, 27);
        }
    }
    // One level has 7 rising and 6 falling values, 13 breakpoints in all, and its 14 segments are
    // again one more than that.
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(kOneLevelPatterns.at(static_cast<std::size_t>(column)).name, pairs[column]);
        EXPECT_EQ(kOneLevelPatterns.at(static_cast<std::size_t>(column)).segmentCount, 14);
    }
}

struct BreakpointCase {
    const char* name;
    std::string_view pattern;
    std::vector<float> expected;
};

class PatternBreakpointsOf : public ::testing::TestWithParam<BreakpointCase> {};

// An unknown name falls back to the first one-level pattern, "AA", so a mistyped name shows up as
// wrong values and not as a failed lookup.
const EnvelopePattern& Named(std::string_view name) {
    for (const EnvelopePattern& p : kOneLevelPatterns) {
        if (p.name == name) return p;
    }
    for (const EnvelopePattern& p : kTwoLevelPatterns) {
        if (p.name == name) return p;
    }
    return kOneLevelPatterns.front();
}

TEST_P(PatternBreakpointsOf, FollowItsLetters) {
    EXPECT_EQ(PatternBreakpoints(Named(GetParam().pattern)), GetParam().expected);
}

// Rise A is 1, 2, 3, 5, 8, 13, 21; rise B runs its steps backwards, so 21 - 13 = 8 comes first.
// The upper level adds 21 to each value, and the way down leaves 21 out.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternBreakpointsOf,
    ::testing::Values(
        BreakpointCase{"RiseBFallA", "BA", {8, 13, 16, 18, 19, 20, 21, 13, 8, 5, 3, 2, 1}},
        BreakpointCase{"RiseAFallB", "AB", {1, 2, 3, 5, 8, 13, 21, 20, 19, 18, 16, 13, 8}},
        BreakpointCase{
            "TwoLevelsAllA", "AAAA", {1,  2,  3,  5,  8,  13, 21, 22, 23, 24, 26, 29, 34,
                                      42, 34, 29, 26, 24, 23, 22, 13, 8,  5,  3,  2,  1}},
        BreakpointCase{"TwoLevelsEachLetterItsStage", "BAAB", {8,  13, 16, 18, 19, 20, 21, 22, 23,
                                                               24, 26, 29, 34, 42, 34, 29, 26, 24,
                                                               23, 22, 20, 19, 18, 16, 13, 8}},
        BreakpointCase{
            "TwoLevelsHighStagesB", "ABBA", {1,  2,  3,  5,  8,  13, 21, 29, 34, 37, 39, 40, 41,
                                             42, 41, 40, 39, 37, 34, 29, 13, 8,  5,  3,  2,  1}}),
    RowName{});

// A one-level pattern fills the first six places of stage2 with its fall, 13 to 1. The seventh
// place keeps 42 from "BBBB", as do stages 3 and 4, and the level count stays 2 because only
// SelectLevels sets it.
TEST(SelectPattern, OneLevelPatternLeavesWhatItDoesNotWrite) {
    const EnvelopeDesign before = SelectPattern(SelectLevels({}, 2), Named("BBBB"));
    const EnvelopeDesign after = SelectPattern(before, Named("AA"));
    EXPECT_EQ(after.stage2[6], 42);
    EXPECT_EQ(after.stage3, before.stage3);
    EXPECT_EQ(after.stage4, before.stage4);
    EXPECT_EQ(after.stage2[0], 13);
    EXPECT_EQ(after.segmentCount, 14);
    EXPECT_EQ(after.patternLabel, "AA");
    EXPECT_EQ(after.levelCount, 2);
}

TEST(SelectLevels, ChangesOnlyTheNumberOfLevels) {
    EnvelopeDesign design = SelectPattern({}, Named("ABAB"));
    design.operationTag = "<+>";
    EnvelopeDesign expected = design;
    expected.levelCount = 1;
    EXPECT_EQ(SelectLevels(design, 1), expected);
}

TEST(SetOperationTag, RecordsTheSignOfTheOperation) {
    EXPECT_EQ(SetOperationTag({}, EnvelopeOperation::Multiply).operationTag, "<X>");
    EXPECT_EQ(SetOperationTag({}, EnvelopeOperation::Add).operationTag, "<+>");
}

TEST(EnvelopeBreakpoints, NoneBeforeALevelIsChosen) {
    EXPECT_TRUE(EnvelopeBreakpoints(SelectPattern({}, Named("AA"))).empty());
}

}  // namespace
}  // namespace tivarno
