// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/table_statement.hpp"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ftable/hundredths.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using enum SeriesForm;

// A list holding `shapes` in slots 1, 2, ... as if clicked with enough segments planned.
SegmentList ListOf(std::initializer_list<SeriesForm> shapes) {
    SegmentList list;
    // Slots fill in click order, so the order of the shapes is the order of their values in the
    // statement. The planned text "8" matches the largest count a statement is built for.
    for (SeriesForm shape : shapes) InsertSegment(list, shape, "8");
    return list;
}

// Every pair starts with its own two-space separator, so the result can be appended straight to a
// statement head or to other pairs. Pairs(2, "64.", "0") gives "  64.  0  64.  0".
std::string Pairs(int count, const std::string& step, const std::string& value) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "  " + step + "  " + value;
    return text;
}

// Splits a statement at its two-space separators.
std::vector<std::string> Fields(const std::string& statement) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each round pushes the text before a separator and moves start past its two characters. The
    // field after the last separator is pushed once the loop ends, so text without a separator
    // comes back as one field, and four blanks in a row yield an empty field.
    for (std::size_t at; (at = statement.find("  ", start)) != std::string::npos; start = at + 2) {
        fields.push_back(statement.substr(start, at - start));
    }
    fields.push_back(statement.substr(start));
    return fields;
}

// The planned count and table number are the raw box texts, so rows can cover empty, fractional
// and out-of-range typing. A nullopt statement means the build succeeded but wrote nothing;
// overEight tells the too-large count apart from the zero or negative one.
struct StatementCase {
    std::string name;
    std::vector<SeriesForm> stored;
    const char* planned;
    const char* tableNumber;
    std::int16_t size;
    std::optional<std::string> statement;
    bool overEight = false;
};

// The statement of A and r-A as two segments at size 4096.
const std::string kAThenRa =
    "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  273.07  13  "
    "273.07  21  273.07  13  273.07  8  273.07  5  273.07  3  273.07  2  273.07  1  273.07  0";

// A segment gives seven values, and the step is the table size divided by one more than the number
// of values: two segments at 4096 give 4096 / 15 = 273.07. A single segment gets an eighth pair
// that closes at 0, with step 4096 / 8 = 512. The planned count rules, not the stored one: surplus
// slots are left out, and planned but empty slots write zeros, as in the three-segment row with
// its seven extra pairs.
std::vector<StatementCase> StatementCases() {
    // Halves round to the even neighbour, so table number 2.5 becomes 2 and 3.5 becomes 4, and a
    // planned 0.5 becomes 0 and builds nothing. Empty text reads as 0 in both boxes. A planned
    // count too large for a double is treated by its sign, 1E400 as over eight and -1E400 as
    // nothing, whereas the same text in the table number box is a failure.
    return {
        {"TwoSegmentsAThenRa", {A, rA}, "2", "1", 4096, kAThenRa},
        {"OneSegmentGetsAClosingPair",
         {A, rA},
         "1",
         "1",
         4096,
         "f  1  0  4096  7  0  512.  1  512.  2  512.  3  512.  5  512.  8  512.  13  512.  21  "
         "512.  0"},
        {"OneSegmentIrBSize512",
         {irB},
         "1",
         "1",
         512,
         "f  1  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  "
         "-21  64.  0"},
        {"EmptyThirdSlotWritesZeros",
         {A, rA},
         "3",
         "1",
         512,
         "f  1  0  512  7  0  23.27  1  23.27  2  23.27  3  23.27  5  23.27  8  23.27  13  23.27  "
         "21  23.27  13  23.27  8  23.27  5  23.27  3  23.27  2  23.27  1  23.27  0" +
             Pairs(7, "23.27", "0")},
        {"StoredSlotsBeyondPlannedLeftOut", {A, rA, rB}, "2", "1", 4096, kAThenRa},
        {"ClearedListTwoPlannedAllZeros",
         {},
         "2",
         "1",
         4096,
         "f  1  0  4096  7  0" + Pairs(14, "273.07", "0")},
        {"EightSegments",
         {A, B, iA, iB, rB, rA, irB, irA},
         "8",
         "3",
         1024,
         "f  3  0  1024  7  0" + Pairs(1, "17.96", "1") + Pairs(1, "17.96", "2") +
             Pairs(1, "17.96", "3") + Pairs(1, "17.96", "5") + Pairs(1, "17.96", "8") +
             Pairs(1, "17.96", "13") + Pairs(1, "17.96", "21") + Pairs(1, "17.96", "20") +
             Pairs(1, "17.96", "19") + Pairs(1, "17.96", "18") + Pairs(1, "17.96", "16") +
             Pairs(1, "17.96", "13") + Pairs(1, "17.96", "8") + Pairs(1, "17.96", "0") +
             Pairs(1, "17.96", "-1") + Pairs(1, "17.96", "-2") + Pairs(1, "17.96", "-3") +
             Pairs(1, "17.96", "-5") + Pairs(1, "17.96", "-8") + Pairs(1, "17.96", "-13") +
             Pairs(1, "17.96", "-21") + Pairs(1, "17.96", "-20") + Pairs(1, "17.96", "-19") +
             Pairs(1, "17.96", "-18") + Pairs(1, "17.96", "-16") + Pairs(1, "17.96", "-13") +
             Pairs(1, "17.96", "-8") + Pairs(1, "17.96", "0") + Pairs(1, "17.96", "8") +
             Pairs(1, "17.96", "13") + Pairs(1, "17.96", "16") + Pairs(1, "17.96", "18") +
             Pairs(1, "17.96", "19") + Pairs(1, "17.96", "20") + Pairs(1, "17.96", "21") +
             Pairs(1, "17.96", "13") + Pairs(1, "17.96", "8") + Pairs(1, "17.96", "5") +
             Pairs(1, "17.96", "3") + Pairs(1, "17.96", "2") + Pairs(1, "17.96", "1") +
             Pairs(1, "17.96", "0") + Pairs(1, "17.96", "-8") + Pairs(1, "17.96", "-13") +
             Pairs(1, "17.96", "-16") + Pairs(1, "17.96", "-18") + Pairs(1, "17.96", "-19") +
             Pairs(1, "17.96", "-20") + Pairs(1, "17.96", "-21") + Pairs(1, "17.96", "-13") +
             Pairs(1, "17.96", "-8") + Pairs(1, "17.96", "-5") + Pairs(1, "17.96", "-3") +
             Pairs(1, "17.96", "-2") + Pairs(1, "17.96", "-1") + Pairs(1, "17.96", "0")},
        {"TableNumberHalfDownToEven",
         {irB},
         "1",
         "2.5",
         512,
         "f  2  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  "
         "-21  64.  0"},
        {"TableNumberHalfUpToEven",
         {irB},
         "1",
         "3.5",
         512,
         "f  4  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  "
         "-21  64.  0"},
        {"TableNumberNegative",
         {irB},
         "1",
         "-3",
         512,
         "f  -3  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  "
         "-21  64.  0"},
        {"TableNumberEmptyIsZero",
         {irB},
         "1",
         "",
         512,
         "f  0  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  "
         "-21  64.  0"},
        {"TableNumberBottomOfRange",
         {irB},
         "1",
         "-32768",
         512,
         "f  -32768  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  "
         "64.  -21  64.  0"},
        {"NinePlannedOverEight", {A, rA}, "9", "1", 4096, std::nullopt, true},
        {"HugePlannedOverEight", {A, rA}, "1E400", "1", 4096, std::nullopt, true},
        {"ZeroPlannedNothing", {A, rA}, "0", "1", 4096, std::nullopt},
        {"EmptyPlannedNothing", {A, rA}, "", "1", 4096, std::nullopt},
        {"NegativePlannedNothing", {A, rA}, "-2", "1", 4096, std::nullopt},
        {"HugeNegativePlannedNothing", {A, rA}, "-1E400", "1", 4096, std::nullopt},
        {"HalfPlannedRoundsToZeroNothing", {A, rA}, "0.5", "1", 4096, std::nullopt},
    };
}

class Statement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statement, Text) {
    const StatementCase& c = GetParam();
    SegmentList list;
    // Storing uses a fixed planned text of 8, so that the row's own planned text acts only in the
    // build below and may be smaller or larger than the number of stored segments.
    for (SeriesForm shape : c.stored) InsertSegment(list, shape, "8");
    const Result<TableStatementResult> result =
        BuildTableStatement(list, c.planned, c.tableNumber, "7", c.size);
    // A count over eight and a count of nothing are both successful results; only a box that
    // overflows makes the result fail. The assertion also has to come before result is
    // dereferenced.
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->statement, c.statement);
    EXPECT_EQ(result->overEight, c.overEight);
}

INSTANTIATE_TEST_SUITE_P(Builds, Statement, ::testing::ValuesIn(StatementCases()), RowName{});

// The step text before every value, for each planned count and table size.
struct StepCase {
    int planned;
    // The order of the columns must match the sizes array in the test, because the two are paired
    // by index.
    std::array<const char*, 4> bySize;  // 512, 1024, 2048, 4096
};

class StepText : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepText, SameBeforeEveryValue) {
    const StepCase& c = GetParam();
    // These are the sizes the columns of StepCase stand for, in the same order.
    constexpr std::array<std::int16_t, 4> sizes{512, 1024, 2048, 4096};
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        SCOPED_TRACE("size " + std::to_string(sizes[s]));
        SegmentList list;
        // An empty list is enough, since planned slots without a segment still write their pairs,
        // with value 0, and the step depends only on the planned count and the size.
        const Result<TableStatementResult> result =
            BuildTableStatement(list, std::to_string(c.planned), "1", "7", sizes[s]);
        ASSERT_TRUE(result.ok());
        ASSERT_TRUE(result->statement.has_value());
        const std::vector<std::string> fields = Fields(*result->statement);
        // One planned segment has the extra closing pair, giving 8; otherwise there are seven
        // pairs per segment. Three planned give 21 pairs, and with the six head fields 6 + 42 = 48
        // fields.
        const std::size_t pairs = c.planned == 1 ? 8 : static_cast<std::size_t>(7 * c.planned);
        ASSERT_EQ(fields.size(), 6 + 2 * pairs);
        // Fields 0 to 5 are the head, from "f" to the second "0". After them steps sit at even
        // positions and values at odd ones, so moving by two visits the steps alone.
        for (std::size_t i = 6; i < fields.size(); i += 2) EXPECT_EQ(fields[i], c.bySize[s]);
    }
}

// Each figure is size / (7 * planned + 1), rounded to hundredths: for three planned, 512 / 22 =
// 23.27 and 4096 / 22 = 186.18. For one planned the divisor is 8, which comes out whole and keeps
// its point, as in "64.".
INSTANTIATE_TEST_SUITE_P(Counts, StepText,
                         ::testing::Values(StepCase{1, {"64.", "128.", "256.", "512."}},
                                           StepCase{2, {"34.13", "68.27", "136.53", "273.07"}},
                                           StepCase{3, {"23.27", "46.55", "93.09", "186.18"}},
                                           StepCase{4, {"17.66", "35.31", "70.62", "141.24"}},
                                           StepCase{5, {"14.22", "28.44", "56.89", "113.78"}},
                                           StepCase{6, {"11.91", "23.81", "47.63", "95.26"}},
                                           StepCase{7, {"10.24", "20.48", "40.96", "81.92"}},
                                           StepCase{8, {"8.98", "17.96", "35.93", "71.86"}}),
                         [](const auto& info) {
                             // StepCase has no name field, so the test name is made from the
                             // count, for example Planned3. Counts must stay distinct, because
                             // googletest needs unique names within an instantiation.
                             return "Planned" + std::to_string(info.param.planned);
                         });

TEST(Statement, StoresThePlannedCountAndNothingElse) {
    // The list can't be const, because the build writes the planned count into it.
    SegmentList list = ListOf({A, rA, B});
    const SegmentList before = list;
    // Twelve is over the limit of eight, yet the call succeeds and the count is still stored.
    ASSERT_TRUE(BuildTableStatement(list, "12", "1", "7", 4096).ok());
    EXPECT_EQ(list.plannedCount, 12);
    // Putting the old count back lets the comparison below cover all the rest of the list at once.
    list.plannedCount = before.plannedCount;
    EXPECT_EQ(list, before);
}

TEST(Statement, ReadsTheGeneratorBox) {
    SegmentList list = ListOf({irB});
    const Result<TableStatementResult> result = BuildTableStatement(list, "1", "1", "9", 512);
    ASSERT_TRUE(result.ok());
    // The head "f  1  0  512  9  0" is exactly 18 characters long, with the generator as its fifth
    // field.
    EXPECT_EQ(result->statement->substr(0, 18), "f  1  0  512  9  0");
}

// The expected failure holds the label of the box and the text as typed, not a parsed or trimmed
// number.
struct OverflowCase {
    std::string name;
    const char* planned;
    const char* tableNumber;
    const char* generator;
    Overflow failure;
};

class StatementOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(StatementOverflow, NamesTheBoxAndItsText) {
    const OverflowCase& c = GetParam();
    SegmentList list = ListOf({A, rA});
    const Result<TableStatementResult> result =
        BuildTableStatement(list, c.planned, c.tableNumber, c.generator, 4096);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failure(), c.failure);
}

// The limits apply after rounding: 32767.5 goes to the even 32768, one above the 16-bit top, and
// is refused. When both boxes overflow, the table number is the one reported. An empty planned
// count doesn't spare the boxes from being read, and the blank in " 7E5" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Boxes, StatementOverflow,
    ::testing::Values(
        OverflowCase{"TableNumberBeyondDoubleRange", "2", "1E400", "7", {"N.Tab", "1E400"}},
        OverflowCase{"TableNumberAboveSixteenBits", "2", "32768", "7", {"N.Tab", "32768"}},
        OverflowCase{"TableNumberHalfAboveTop", "2", "32767.5", "7", {"N.Tab", "32767.5"}},
        OverflowCase{"TableNumberBelowSixteenBits", "2", "-40000", "7", {"N.Tab", "-40000"}},
        OverflowCase{"GeneratorAboveSixteenBits", "2", "1", "99999", {"Gen", "99999"}},
        OverflowCase{"TableNumberFirst", "2", "1E400", "1E400", {"N.Tab", "1E400"}},
        OverflowCase{"EvenWithNothingPlanned", "", " 7E5", "7", {"N.Tab", " 7E5"}}),
    RowName{});

struct HundredthsCase {
    std::string name;
    double value;
    const char* text;
};

class Hundredths : public ::testing::TestWithParam<HundredthsCase> {};

TEST_P(Hundredths, Pattern) {
    EXPECT_EQ(FormatHundredths(GetParam().value), GetParam().text);
}

// The point is always written, but zeros around it are not: 64 gives "64.", 0.5 gives ".5" and 0
// gives just ".". Halves go away from zero, unlike the rounding of the boxes: 0.125, which a
// double holds exactly, gives ".13" and not ".12". A value that rounds to zero loses its sign, and
// a carry may add a digit, as 99999.996 shows. The last row divides in single precision and widens
// afterwards.
INSTANTIATE_TEST_SUITE_P(
    Values, Hundredths,
    ::testing::Values(HundredthsCase{"WholeKeepsThePoint", 64, "64."},
                      HundredthsCase{"NoWholePartNoZero", 0.5, ".5"},
                      HundredthsCase{"SingleDigit", 5, "5."},
                      HundredthsCase{"TrailingZeroDropped", 2.5, "2.5"},
                      HundredthsCase{"HalfAwayFromZero", 2.345, "2.35"},
                      HundredthsCase{"NegativeHalfAwayFromZero", -2.345, "-2.35"},
                      HundredthsCase{"HalfOfAHundredthRoundsUp", 0.125, ".13"},
                      HundredthsCase{"BelowHalfDown", 273.0649, "273.06"},
                      HundredthsCase{"Rounded", 273.0667, "273.07"},
                      HundredthsCase{"CarryIntoWhole", 0.995, "1."},
                      HundredthsCase{"CarryAddsADigit", 99999.996, "100000."},
                      HundredthsCase{"WholePartNotLimitedToFive", 1234567.891, "1234567.89"},
                      HundredthsCase{"Zero", 0, "."}, HundredthsCase{"RoundsToZero", 0.004, "."},
                      HundredthsCase{"NegativeRoundsToZeroNoSign", -0.004, "."},
                      HundredthsCase{"SmallestHundredth", 0.005, ".01"},
                      HundredthsCase{"SingleStepWidened", static_cast<double>(4096.0f / 15.0f),
                                     "273.07"}),
    RowName{});

}  // namespace
}  // namespace tivarno
