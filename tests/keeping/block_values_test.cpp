// SPDX-License-Identifier: GPL-3.0-or-later
// A session block's values: numbers that read back bit for bit, texts that come back unit for
// unit and byte for byte, and the literals the reader refuses.
#include "keeping/block_values.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

TEST(BlockValues, DoublesReadBackBitForBit) {
    const double edges[] = {0.1,
                            -0.0,
                            0.47,
                            1.0 / 3,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            1.7976931348623157e308,
                            0.30000000000000004};
    for (const double value : edges) {
        const auto back = ReadDouble(WriteDouble(value));
        ASSERT_TRUE(back) << WriteDouble(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value))
            << WriteDouble(value);
    }
    // Raw bit patterns spread the values over all exponents, subnormals included. Infinities and
    // NaN are skipped, since the readers refuse "inf" and "nan".
    std::mt19937_64 bits(26);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(bits());
        if (!std::isfinite(value)) continue;
        const auto back = ReadDouble(WriteDouble(value));
        ASSERT_TRUE(back) << WriteDouble(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value));
        // The single takes the low 32 bits of a fresh draw, so it is unrelated to the double
        // above.
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (!std::isfinite(single)) continue;
        const auto singleBack = ReadSingle(WriteSingle(single));
        ASSERT_TRUE(singleBack) << WriteSingle(single);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*singleBack), std::bit_cast<std::uint32_t>(single));
    }
}

// At fifteen digits 0.30000000000000004 would become 0.3, a different double. A single needs only
// the digits that identify it as a single: 0.1f is "0.1", not the longer decimal of its value
// widened to double.
TEST(BlockValues, NumbersFifteenDigitsWouldLoseAreWrittenInFull) {
    EXPECT_EQ(WriteDouble(0.30000000000000004), "0.30000000000000004");
    EXPECT_EQ(WriteDouble(-0.0), "-0");
    EXPECT_EQ(WriteSingle(0.1f), "0.1");
}

struct RefusedNumber {
    const char* name;
    const char* text;
};

class RefusedNumbers : public ::testing::TestWithParam<RefusedNumber> {};

// Both readers must take the whole text or nothing: "1x" may not be read as 1, nor "0,5" as 0.
TEST_P(RefusedNumbers, AreNotRead) {
    EXPECT_FALSE(ReadDouble(GetParam().text));
    EXPECT_FALSE(ReadSingle(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Literals, RefusedNumbers,
    ::testing::Values(RefusedNumber{"empty", ""}, RefusedNumber{"beyond_the_range", "1e400"},
                      RefusedNumber{"infinity", "inf"}, RefusedNumber{"not_a_number", "nan"},
                      RefusedNumber{"plus_sign", "+1"}, RefusedNumber{"leading_blank", " 1"},
                      RefusedNumber{"trailing_word", "1x"}, RefusedNumber{"comma_decimal", "0,5"}),
    tivarno::testing::RowName{});

// The largest finite single is about 3.403e38, so 3.5e38 is refused there but still fits a double.
TEST(BlockValues, SinglesBeyondTheirRangeAreRefused) {
    EXPECT_FALSE(ReadSingle("3.5e38"));
    EXPECT_TRUE(ReadDouble("3.5e38"));
}

// The last literal, about 1e17, would fit in 64 bits, so its refusal shows that the reader's range
// is narrower than that.
TEST(BlockValues, WholeNumbersAreDecimalOnly) {
    EXPECT_EQ(ReadWhole("-32768"), -32768);
    EXPECT_FALSE(ReadWhole("1.0"));
    EXPECT_FALSE(ReadWhole("0x10"));
    EXPECT_FALSE(ReadWhole("99999999999999999"));
}

struct QuotedText {
    const char* name;
    std::u16string units;
    std::string literal;
};

class QuotedTexts : public ::testing::TestWithParam<QuotedText> {};

// Each direction is checked against the written literal, so matching mistakes in writer and reader
// cannot cancel out.
TEST_P(QuotedTexts, AreWrittenEscapedAndReadBack) {
    EXPECT_EQ(QuoteUnits(GetParam().units), GetParam().literal);
    EXPECT_EQ(UnquoteUnits(GetParam().literal), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTexts,
    ::testing::Values(
        QuotedText{"plain", u"0.47", "\"0.47\""}, QuotedText{"empty", u"", "\"\""},
        QuotedText{"trailing_spaces", u"1  ", "\"1  \""},
        QuotedText{"byte_order_mark_and_no_break_space", u"\uFEFF1\u00A0", "\"\\ufeff1\\u00a0\""},
        QuotedText{"crlf", u"a\r\nb", "\"a\\u000d\\u000ab\""},
        QuotedText{"csd_end", u"</CsoundSynthesizer>", "\"\\u003c/CsoundSynthesizer\\u003e\""},
        QuotedText{"quote_and_backslash", u"\"\\", "\"\\u0022\\u005c\""},
        QuotedText{"unpaired_high_surrogate", std::u16string(1, char16_t{0xD83D}) + u"x",
                   "\"\\ud83dx\""},
        QuotedText{"unpaired_low_surrogate", std::u16string(1, char16_t{0xDE00}), "\"\\ude00\""},
        QuotedText{"pair", u"\U0001F3B5", "\"\\ud83c\\udfb5\""}),
    tivarno::testing::RowName{});

// The reader accepts more than the writer produces: short escapes, unescaped UTF-8 and upper-case
// hex digits.
TEST(BlockValues, HandWrittenLiteralsAreRead) {
    EXPECT_EQ(UnquoteUnits("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""), u"\"\\/\b\f\n\r\t");
    EXPECT_EQ(UnquoteUnits("\"\xc3\xa8\""), u"\u00e8");
    EXPECT_EQ(UnquoteUnits("\"\\u00E8\""), u"\u00e8");
}

// In the last literal the backslash takes the closing quote as its escaped character, leaving the
// text without an end.
TEST(BlockValues, MalformedLiteralsAreRefused) {
    for (const char* literal : {"", "\"", "abc", "\"a", "a\"", "\"\\x\"", "\"\\u12\"",
                                "\"\\u12g4\"", "\"a\"b\"", "\"\t\"", "\"\xff\"", "\"\\\""})
        EXPECT_FALSE(UnquoteUnits(literal)) << literal;
}

// Three bytes in four are 0x80 or above, so many of the strings are not valid UTF-8.
TEST(BlockValues, BytesComeBackExactlyValidOrNot) {
    std::mt19937 bytes(2026);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = static_cast<int>(bytes() % 12); n > 0; --n)
            text += static_cast<char>(bytes() % 4 == 0 ? bytes() % 128 : 0x80 + bytes() % 128);
        const std::string literal = QuoteBytes(text);
        ASSERT_EQ(UnquoteBytes(literal), text) << literal;
        ASSERT_EQ(literal.find_first_of("<>\r\n"), std::string::npos);
    }
    // A valid sequence becomes the escape of its character. A byte that belongs to none is kept as
    // U+DC00 plus its value, so 0xFF gives dcff; valid UTF-8 cannot encode a surrogate, so the two
    // cases stay distinct.
    EXPECT_EQ(QuoteBytes("\xe2\x80\x94"), "\"\\u2014\"");
    EXPECT_EQ(QuoteBytes("\xff"), "\"\\udcff\"");
}

// dc10 would stand for the byte 0x10, which is ASCII and valid by itself, so it is not a kept
// byte.
TEST(BlockValues, UnpairedSurrogatesOtherThanKeptBytesAreNoBytes) {
    EXPECT_FALSE(UnquoteBytes("\"\\ud800\""));
    EXPECT_FALSE(UnquoteBytes("\"\\udc10\""));
    EXPECT_EQ(UnquoteBytes("\"\\ud83c\\udfb5\""), "\xf0\x9f\x8e\xb5");
}

}  // namespace
}  // namespace tivarno
