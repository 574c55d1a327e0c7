// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "core/numeric_text.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Expected value of the rows where ParseValue gives nothing. Only a number too large for a double
// does so; a text without a number reads as 0.
constexpr std::optional<double> kOverflow = std::nullopt;

// Builds the long digit runs of the tables, where the digit that decides the rounding may stand
// thousands of places in.
std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

// A failure message that shows every bit of a double.
std::string Describe(std::optional<double> value) {
    if (!value) return "overflow";
    char buf[64];
    // Seventeen significant digits tell any two doubles apart, and %a shows the exact binary
    // value, so a miss by the last bit is visible in the message.
    std::snprintf(buf, sizeof buf, "%.17g (%a)", *value, *value);
    return buf;
}

// --- ParseValue --------------------------------------------------------------------------------

struct ParseCase {
    const char* name;
    // A std::string, so that a row can join literals with Repeat().
    std::string text;
    // Empty means overflow (kOverflow), not 0.
    std::optional<double> expected;
};

class ParseValueTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTest, ReadsTheNearestDouble) {
    const ParseCase& c = GetParam();
    // An exact-size copy: the sanitizers then see any read past the text's end.
    const auto copy = std::make_unique<char[]>(c.text.size());
    std::copy(c.text.begin(), c.text.end(), copy.get());
    const std::optional<double> got = ParseValue(std::string_view(copy.get(), c.text.size()));
    // Stops here when only one side has a value: the dereferences below need both.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << Describe(got);
    if (got) {
        // Compares bits because == takes 0.0 and -0.0 as equal: "-1e-400" must give -0.0, while
        // "-" must give plain 0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*c.expected))
            << "got " << Describe(got) << ", expected " << Describe(c.expected);
    }
}

// Rows with 9007199254740993 (2^53 + 1) probe the rounding: it lies halfway between the doubles
// ending in 992 and 994, and the tie goes to the even one, 992. A single nonzero digit after it,
// even 10000 zeros later, lifts the value above halfway and gives 994, so no digit may be dropped
// unseen. The hexadecimal rows do the same: &H20000000000003 is 2^53 + 3, halfway between 2^53 + 2
// and 2^53 + 4, and goes up to the even 2^53 + 4.
const ParseCase kParseCases[] = {
    // The worked examples.
    {"PointOne", "0.1", 0.1},
    {"LeadingBlanksAndUnit", "  640 Hz", 640},
    {"NegativeWithExponent", "-2.5e-3", -0.0025},
    {"PlusSign", "+7", 7},
    {"SecondPointEndsTheNumber", "1.2.3", 1.2},
    {"LettersEndTheNumber", "12abc", 12},
    {"HexUpper", "&H1F", 31},
    {"EmptyText", "", 0},
    // Blanks are removed wherever they stand, before reading.
    {"BlankBetweenThousands", "1 000", 1000},
    {"BlanksAroundPoint", " 0. 5", 0.5},
    {"BlanksInsideDigits", " 4 4 0", 440},
    {"TabAndLineFeed", "\t1\n2\t.\n5", 12.5},
    {"BlankInsideExponent", "1 e 3", 1000},
    {"CarriageReturnIsNotABlank", "1\r2", 1},
    // The shape of a number.
    {"FractionOnly", ".5", 0.5},
    {"PointWithoutFraction", "5.", 5},
    {"NegativeFractionOnly", "-.5", -0.5},
    {"ExponentLetterWithoutDigits", "2e", 2},
    {"ExponentSignWithoutDigits", "2e+", 2},
    {"ExponentUpperWithSign", "2E+3", 2000},
    {"ExponentOnDecimalPoint", "5.e1", 50},
    {"TwoSigns", "+-5", 0},
    {"DoubleMinus", "--5", 0},
    {"ExponentWithoutMantissa", "e5", 0},
    {"PointAndExponentWithoutDigits", ".e5", 0},
    {"LeadingZeros", "007.50", 7.5},
    // A comma is never a decimal separator.
    {"CommaEndsNumber", "1,5", 1},
    {"CommaAfterZero", "0,5", 0},
    {"CommaInFraction", "0,47", 0},
    // Texts without a number.
    {"Letters", "abc", 0},
    {"SignAlone", "-", 0},
    {"PointAlone", ".", 0},
    {"BlanksOnly", "  \t\n", 0},
    // Ampersand prefixes.
    {"HexLower", "&h1f", 31},
    {"OctalUpper", "&O17", 15},
    {"OctalLower", "&o17", 15},
    {"OctalStopsAtNine", "&O19", 1},
    {"HexStopsAtPoint", "&H1F.5", 31},
    {"HexWithoutDigits", "&H", 0},
    {"AmpersandAlone", "&", 0},
    {"HexThirtyTwoBitsIsUnsigned", "&HFFFFFFFF", 4294967295.0},
    {"HexBeyondFiftyThreeBitsTiesToEven", "&H20000000000001", 9007199254740992.0},
    {"HexBeyondFiftyThreeBitsRoundsUp", "&H20000000000003", 9007199254740996.0},
    {"HexStickyDigitBreaksTheTie", "&H200000000000010000001", 0x1.0000000000001p+81},
    // Correct rounding of decimals, long digit runs included.
    {"HalfwayTiesToEven", "9007199254740993", 9007199254740992.0},
    {"LongTailAboveHalfwayRoundsUp", "9007199254740993." + Repeat('0', 10000) + "1",
     9007199254740994.0},
    {"TenThousandThrees", "0." + Repeat('3', 10000), 1.0 / 3},
    {"TenThousandZerosThenOne", "0." + Repeat('0', 9999) + "1", 0},
    {"TenThousandNinesScaledDown", Repeat('9', 10000) + "e-10000", 1},
    {"BlankInALongTailBreaksTheTie", "9007199254740993." + Repeat('0', 37) + " 1",
     9007199254740994.0},
    {"ColonAfterALongTailEndsTheNumber", "9007199254740993." + Repeat('0', 37) + ":1",
     9007199254740992.0},
    {"ZerosBeforeTheFirstDigitAcrossThePoint", Repeat('0', 30) + "." + Repeat('0', 29) + "15",
     1.5e-30},
    {"ExponentAfterALongMantissa", "1" + Repeat('0', 1000) + "e-1000", 1},
    {"ThousandZerosBeforeANumberBelowTheRange", Repeat('0', 1000) + "1e-400", 0},
    {"LargestExactPowerOfTen", "1e22", 1e22},
    {"FirstInexactPowerOfTen", "1e23", 1e23},
    {"FifteenDigitsTimesLargestExactPower", "123456789012345e22", 123456789012345e22},
    {"FifteenDigitsOverLargestExactPower", "0.0000000123456789012345e-15", 1.23456789012345e-23},
    {"NineteenDigits", "1234567890123456789", 1234567890123456789.0},
    {"SixteenDigitsInFraction", "0.1234567890123456", 0.1234567890123456},
    {"LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"JustBelowOverflow", "1.7976931348623158e308", std::numeric_limits<double>::max()},
    {"HugeExponentOfZero", "0e99999999999999999999", 0},
    // Below the normal range: subnormals read exactly, below half the smallest reads 0.
    {"Subnormal", "1e-310", 1e-310},
    {"NegativeSubnormal", "-1e-310", -1e-310},
    {"SmallestSubnormal", "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    {"JustAboveHalfSmallestSubnormal", "2.4703282292062328e-324",
     std::numeric_limits<double>::denorm_min()},
    {"JustBelowHalfSmallestSubnormal", "2.4703282292062327e-324", 0},
    {"Underflow", "1e-400", 0},
    {"NegativeUnderflow", "-1e-400", -0.0},
    {"HugeNegativeExponent", "1e-99999999999999999999", 0},
    // Beyond the double range.
    {"Overflow", "1E400", kOverflow},
    {"NegativeOverflow", "-1E400", kOverflow},
    {"RoundsToInfinity", "1.7976931348623159e308", kOverflow},
    {"LargestDoubleAsWrittenIsBeyondTheRange", "1.79769313486232E+308", kOverflow},
    {"TenThousandDigits", "1" + Repeat('0', 10000), kOverflow},
    {"FractionDigitsScaledUp", "0.0001e400", kOverflow},
    {"HugeExponent", "1e99999999999999999999", kOverflow},
    {"HexBeyondDoubleRange", "&H" + Repeat('F', 256), kOverflow},
    {"OctalBeyondDoubleRange", "&O" + Repeat('7', 400), kOverflow},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseValueTest, ::testing::ValuesIn(kParseCases), RowName{});

// --- FormatDouble ------------------------------------------------------------------------------

struct FormatDoubleCase {
    const char* name;
    double value;
    // The exponent is written with a capital E, a sign and at least two digits, as in "1E-05".
    const char* text;
};

class FormatDoubleTest : public ::testing::TestWithParam<FormatDoubleCase> {};

// The value is rounded to fifteen significant digits and trailing zeros are dropped, so binary
// noise disappears: 0.1 + 0.2 is 0.30000000000000004 and gives "0.3".
TEST_P(FormatDoubleTest, WritesGeneralFormWithFifteenDigits) {
    EXPECT_EQ(FormatDouble(GetParam().value), GetParam().text);
}

// Adds 0.1 step by step, rounding after each sum, which is not the same as 0.1 * 7: the third sum
// is already 0.30000000000000004.
double SevenTenths() {
    double sum = 0;
    for (int k = 0; k < 7; ++k) sum += 0.1;
    return sum;
}

// Positional form holds from 0.0001 to below 1E+15, judged after rounding: 999999999999999.5 is a
// tie at fifteen digits, goes to the even 1000000000000000 and so is written "1E+15". The tie rows
// use integers below 2^53, which a double holds exactly: 1000000000000005 goes down and
// 1000000000000015 goes up, both to an even last digit. Negative zero loses its sign. The text of
// the largest double is one that the ParseValue table lists as overflow, since its fifteenth digit
// was rounded up: that value does not read back.
const FormatDoubleCase kFormatDoubleCases[] = {
    {"BinaryErrorOfPointThree", 0.1 + 0.2, "0.3"},
    {"OneThird", 1.0 / 3, "0.333333333333333"},
    {"TwoThirdsRoundsUp", 2.0 / 3, "0.666666666666667"},
    {"PointFortySeven", 0.47, "0.47"},
    {"SeriesProduct", 640 * 0.33, "211.2"},
    {"Integer", 5000, "5000"},
    {"NegativeHalf", -0.5, "-0.5"},
    {"SmallestPositional", 0.0001, "0.0001"},
    {"LargestScientificBelowOne", 0.00001, "1E-05"},
    {"FifteenNines", 999999999999999, "999999999999999"},
    {"TenToTheFifteen", 1E15, "1E+15"},
    {"EighteenDigits", 123456789012345678.0, "1.23456789012346E+17"},
    {"NegativeZero", -0.0, "0"},
    {"Zero", 0.0, "0"},
    {"PointOneTimesThree", 0.1 * 3, "0.3"},
    {"PointOneTimesTwentyOne", 0.1 * 21, "2.1"},
    {"SevenTenthsSummed", SevenTenths(), "0.7"},
    {"TenToTheFourteen", 1E14, "100000000000000"},
    {"FiveHundredThousandths", 0.00005, "5E-05"},
    {"NegativeScientific", -0.00001, "-1E-05"},
    {"NegativeTenToTheFifteen", -1E15, "-1E+15"},
    {"NegativeOneThird", -1.0 / 3, "-0.333333333333333"},
    {"ThreeDigitExponent", 1E100, "1E+100"},
    {"FractionInScientific", 1.5E-10, "1.5E-10"},
    // The exponent of the rounded value decides the form.
    {"RoundsUpToTenToTheFifteen", 999999999999999.5, "1E+15"},
    {"RoundsUpToTenToTheFourteen", 99999999999999.99, "100000000000000"},
    {"JustBelowPointOOOneRoundsToPositional", std::nextafter(0.0001, 0.0), "0.0001"},
    {"SixteenDigitsRoundToFifteen", 1234567890.123456, "1234567890.12346"},
    {"ExactTieGoesToEvenDown", 1000000000000005, "1E+15"},
    {"ExactTieGoesToEvenUp", 1000000000000015, "1.00000000000002E+15"},
    {"LargestDouble", std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    {"SmallestNormal", std::numeric_limits<double>::min(), "2.2250738585072E-308"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatDoubleTest, ::testing::ValuesIn(kFormatDoubleCases),
                         RowName{});

// --- FormatSingle ------------------------------------------------------------------------------

struct FormatSingleCase {
    const char* name;
    float value;
    const char* text;
};

class FormatSingleTest : public ::testing::TestWithParam<FormatSingleCase> {};

// The same form as FormatDouble with seven digits, so positional form ends at 1E+07 instead of
// 1E+15: 9999999 stays as it is, 12345678 becomes "1.234568E+07".
TEST_P(FormatSingleTest, WritesGeneralFormWithSevenDigits) {
    EXPECT_EQ(FormatSingle(GetParam().value), GetParam().text);
}

const FormatSingleCase kFormatSingleCases[] = {
    {"PointOne", 0.1f, "0.1"},
    {"TwoPointOne", 2.1f, "2.1"},
    {"OneThird", 1.0f / 3, "0.3333333"},
    {"SevenDigitInteger", 1234567, "1234567"},
    {"EightDigitInteger", 12345678, "1.234568E+07"},
    {"TenToTheMinusFive", 0.00001f, "1E-05"},
    {"BeyondTwentyFourBits", 16777217.0f, "1.677722E+07"},
    {"LargestPositional", 9999999, "9999999"},
    {"TenToTheSeven", 1E7f, "1E+07"},
    {"ExactTieGoesToEvenUp", 12345675, "1.234568E+07"},
    {"ExactTieGoesToEvenDown", 12345665, "1.234566E+07"},
    {"SmallestPositional", 0.0001f, "0.0001"},
    {"NegativeZero", -0.0f, "0"},
    {"Negative", -2.5f, "-2.5"},
    {"LargestSingle", std::numeric_limits<float>::max(), "3.402823E+38"},
    {"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatSingleTest, ::testing::ValuesIn(kFormatSingleCases),
                         RowName{});

// The two functions agree while the value needs no more than seven digits, as 211.2 does. One
// third fills all the digits it is given, so passing through a float shortens it from fifteen
// threes to seven.
TEST(FormatSingle, SameTextFromEitherPrecisionOnlyWhereDigitsAllow) {
    EXPECT_EQ(FormatSingle(static_cast<float>(640 * 0.33)), "211.2");
    EXPECT_EQ(FormatDouble(640 * 0.33), "211.2");
    EXPECT_EQ(FormatSingle(static_cast<float>(1.0 / 3)), "0.3333333");
}

// --- FormatInteger -----------------------------------------------------------------------------

TEST(FormatInteger, WritesPlainDigits) {
    // Both ends of the 16-bit range are here because -32768 has no positive counterpart in 16
    // bits: its digits cannot come from negating it in that type.
    const struct {
        std::int16_t value;
        const char* text;
    } cases[] = {{0, "0"},           {7, "7"},         {-7, "-7"},
                 {-32768, "-32768"}, {32767, "32767"}, {100, "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatInteger(c.value), c.text);
    }
}

// --- ToSingle ----------------------------------------------------------------------------------

struct ToSingleCase {
    const char* name;
    double value;
    // Empty where no finite float results: beyond the range after rounding, infinite, or not a
    // number. Too small is not a failure and gives 0.
    std::optional<float> expected;
};

class ToSingleTest : public ::testing::TestWithParam<ToSingleCase> {};

TEST_P(ToSingleTest, RoundsToNearestEven) {
    const std::optional<float> got = ToSingle(GetParam().value);
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) {
        // Bits again, so that -0.0 must keep its sign, which an == between floats would not check.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*got),
                  std::bit_cast<std::uint32_t>(*GetParam().expected));
    }
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
// FLT_MAX plus half of its last step: a tie whose even neighbour is beyond the range.
constexpr double kFloatTieToInfinity = 0x1.ffffffp+127;

// Floats just above 1 are 2^-23 apart, so 1 + 2^-24 is halfway and goes to the even 1, while 1 + 3
// * 2^-24 is halfway between 1 + 2^-23 and 1 + 2^-22 and goes to the latter. Adding 2^-50, which a
// double can still hold, breaks the first tie upwards. At the top, the range is judged after
// rounding: the double just below kFloatTieToInfinity still gives kFloatMax, the tie itself gives
// nothing.
const ToSingleCase kToSingleCases[] = {
    {"PointOne", 0.1, 0.1f},
    {"TieGoesDownToEven", 1 + 0x1p-24, 1.0f},
    {"TieGoesUpToEven", 1 + 3 * 0x1p-24, 1 + 0x1p-22f},
    {"AboveTieGoesUp", 1 + 0x1p-24 + 0x1p-50, 1 + 0x1p-23f},
    {"NegativeTie", -(1 + 0x1p-24), -1.0f},
    {"LargestSingle", static_cast<double>(kFloatMax), kFloatMax},
    {"JustBelowTieToInfinity", std::nextafter(kFloatTieToInfinity, 0.0), kFloatMax},
    {"TieToInfinity", kFloatTieToInfinity, std::nullopt},
    {"TenToTheThirtyNine", 1E39, std::nullopt},
    {"NegativeTenToTheThirtyNine", -1E39, std::nullopt},
    {"LargestDouble", std::numeric_limits<double>::max(), std::nullopt},
    {"Infinity", std::numeric_limits<double>::infinity(), std::nullopt},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    {"SingleSubnormal", 1e-45, std::numeric_limits<float>::denorm_min()},
    {"BelowSingleRangeIsZero", 1e-50, 0.0f},
    {"NegativeZeroKeepsSign", -0.0, -0.0f},
};

INSTANTIATE_TEST_SUITE_P(Table, ToSingleTest, ::testing::ValuesIn(kToSingleCases), RowName{});

// --- ToInt16 -----------------------------------------------------------------------------------

struct ToInt16Case {
    const char* name;
    double value;
    // Empty where the rounded value does not fit in 16 bits, or the input is infinite or not a
    // number.
    std::optional<std::int16_t> expected;
};

class ToInt16Test : public ::testing::TestWithParam<ToInt16Case> {};

TEST_P(ToInt16Test, RoundsHalvesToEven) {
    // Compares the optionals whole: two empty ones are equal, an empty one and a 0 are not.
    EXPECT_EQ(ToInt16(GetParam().value), GetParam().expected);
}

// 0.49999999999999994 is the double just below one half: adding 0.5 to it gives exactly 1, so
// rounding by adding a half and cutting would return 1 instead of 0. The range is checked after
// rounding, which makes the ends differ: 32767.5 ties to the even 32768 and falls out, while
// -32768.5 ties to the even -32768 and stays in.
const ToInt16Case kToInt16Cases[] = {
    {"TwoAndAHalf", 2.5, 2},
    {"ThreeAndAHalf", 3.5, 4},
    {"MinusTwoAndAHalf", -2.5, -2},
    {"MinusThreeAndAHalf", -3.5, -4},
    {"Half", 0.5, 0},
    {"OneAndAHalf", 1.5, 2},
    {"MinusHalf", -0.5, 0},
    {"JustBelowHalf", 0.49999999999999994, 0},
    {"JustAboveTwoAndAHalf", 2.5000000000000004, 3},
    {"Nearest", 7.6, 8},
    {"NegativeNearest", -7.6, -8},
    {"BelowTopRoundsDown", 32767.4, 32767},
    {"TopTieGoesOut", 32767.5, std::nullopt},
    {"Top", 32767, 32767},
    {"Bottom", -32768, -32768},
    {"BottomTieGoesToEvenBottom", -32768.5, -32768},
    {"BelowBottom", -32768.6, std::nullopt},
    {"Huge", 1E10, std::nullopt},
    {"Infinity", std::numeric_limits<double>::infinity(), std::nullopt},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, ToInt16Test, ::testing::ValuesIn(kToInt16Cases), RowName{});

// --- Reading back what was written -------------------------------------------------------------

// Doubles from random bit patterns cover every exponent, subnormals included.
TEST(RoundTrip, FormatDoubleReadsBackToTheSameText) {
    // A fixed seed draws the same values at each run, so a failure can be repeated.
    std::mt19937_64 generator(20261222);
    for (int n = 0; n < 200000; ++n) {
        const double value = std::bit_cast<double>(generator());
        // Random bits also form infinities and NaNs, which have no digits to read back.
        if (!std::isfinite(value)) continue;
        const std::string text = FormatDouble(value);
        const std::optional<double> back = ParseValue(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compares texts, not doubles, because fifteen digits do not always identify a double: 0.1
        // + 0.2 is written "0.3", which reads back as a different double but is written the same
        // again.
        ASSERT_EQ(FormatDouble(*back), text) << Describe(value);
    }
}

// The way back has two roundings, text to double and double to float, and together they must still
// land on a float with the same seven digits.
TEST(RoundTrip, FormatSingleReadsBackThroughToSingle) {
    std::mt19937 generator(20261222);
    for (int n = 0; n < 200000; ++n) {
        // The generator's result type may be wider than 32 bits, and bit_cast needs a source of
        // exactly the float's size.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
        if (!std::isfinite(value)) continue;
        const std::string text = FormatSingle(value);
        const std::optional<double> back = ParseValue(text);
        ASSERT_TRUE(back.has_value()) << text;
        const std::optional<float> single = ToSingle(*back);
        // Holds up to the largest float: its text, "3.402823E+38", is rounded down and so stays
        // inside the range, unlike that of the largest double.
        ASSERT_TRUE(single.has_value()) << text;
        ASSERT_EQ(FormatSingle(*single), text) << Describe(value);
    }
}

// --- Regional settings -------------------------------------------------------------------------

class ItalianLocale : public ::testing::Test {
  protected:
    // The locale belongs to the whole process. Resetting it here, not at the end of the test body,
    // also covers a body left early by a failed ASSERT, so later tests do not run with the comma.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(ItalianLocale, PointStaysTheDecimalSeparator) {
    ASSERT_NE(std::setlocale(LC_ALL, "it_IT.UTF-8"), nullptr)
        << "the it_IT.UTF-8 locale is missing (scripts/setup.sh generates it)";
    // Makes sure the comma is really in force in the C library; otherwise the checks below would
    // pass without testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(ParseValue("1.5"), 1.5);
    // The comma ends the number even where the locale has it as the decimal separator; 1.5 here
    // would mean that the locale reached ParseValue.
    EXPECT_EQ(ParseValue("1,5"), 1);
    // A subnormal and, below, a number in exponent form: the point must hold in these forms too,
    // not just in short positional numbers.
    EXPECT_EQ(ParseValue("1.5e-310"), 1.5e-310);
    EXPECT_EQ(FormatDouble(1.5), "1.5");
    EXPECT_EQ(FormatDouble(1.5E-20), "1.5E-20");
    EXPECT_EQ(FormatSingle(1.5f), "1.5");
}

}  // namespace
}  // namespace tivarno
