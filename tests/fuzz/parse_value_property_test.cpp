// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "fuzz/parse_value_check.hpp"

namespace tivarno {
namespace {

// Texts shaped like typed numbers, from a seeded generator: every part optional, digit runs long
// enough to pass the exact short path, exponents across the whole range and beyond it, blanks
// anywhere and trailing junk.
class NumberTextGenerator {
  public:
    explicit NumberTextGenerator(unsigned seed) : random_(seed) {}

    std::string Next() {
        std::string text;
        if (Chance(4)) text += Pick("+-");
        text += Digits(Below(Chance(3) ? 30 : 8));
        if (Chance(2)) {
            text += '.';
            text += Digits(Below(Chance(3) ? 30 : 8));
        }
        if (Chance(2)) {
            text += Pick("eE");
            if (Chance(2)) text += Pick("+-");
            text += std::to_string(Below(Chance(4) ? 400 : 30));
        }
        if (Chance(4)) text += Pick(",.eE+-x&");
        std::string spread;
        for (char c : text) {
            if (Chance(12)) spread += Pick(" \t\n");
            spread += c;
        }
        return spread;
    }

  private:
    unsigned Below(unsigned bound) { return static_cast<unsigned>(random_() % bound); }
    bool Chance(unsigned oneIn) { return Below(oneIn) == 0; }
    char Pick(std::string_view from) { return from[Below(static_cast<unsigned>(from.size()))]; }
    std::string Digits(unsigned count) {
        std::string digits;
        for (unsigned k = 0; k < count; ++k) digits += static_cast<char>('0' + Below(10));
        return digits;
    }

    std::mt19937 random_;
};

TEST(ParseValueProperty, TypedNumbersAgreeWithTheReference) {
    NumberTextGenerator generator(20261222);
    for (int n = 0; n < 100000; ++n) {
        const std::string text = generator.Next();
        ASSERT_EQ(CheckParseValue(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(ParseValueProperty, RadixTextsAgreeWithTheReference) {
    std::mt19937 random(7);
    const std::string hexDigits = "0123456789abcdefABCDEF";
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 2 ? "&H" : "&o";
        const unsigned length = random() % 40;
        for (unsigned k = 0; k < length; ++k) {
            text +=
                random() % 2 ? hexDigits[random() % hexDigits.size()] : "01234567"[random() % 8];
        }
        ASSERT_EQ(CheckParseValue(text), std::nullopt) << '"' << text << '"';
    }
}

// Long digit runs: hundreds to thousands of significant digits, with blanks now and then, each
// decided from its leading digits or, close to a rounding boundary, from all of them.
TEST(ParseValueProperty, LongNumbersAgreeWithTheReference) {
    std::mt19937 random(1024);
    for (int n = 0; n < 2000; ++n) {
        std::string text = random() % 3 == 0 ? "-" : "";
        const unsigned length = 20 + random() % 3000;
        const unsigned point = random() % (length + 1);
        for (unsigned k = 0; k < length; ++k) {
            if (k == point) text += '.';
            if (random() % 200 == 0) text += ' ';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        ASSERT_EQ(CheckParseValue(text), std::nullopt) << '"' << text << '"';
    }
}

// Long runs of digits are read eight characters at a time: a run that ends or pauses at every
// place within three words, in the digits past the kept ones and in the zeros before the first
// significant digit, with every kind of character that can end or pause it (bytes next to the
// digits in ASCII and beyond it included).
TEST(ParseValueProperty, RunsEndingAnywhereInAWordAgreeWithTheReference) {
    struct Shape {
        const char* name;
        std::string before;  // then the zeros, the character, and `after`, which is long enough
        std::string after;   // that a word holds the character at each of its places
    };
    const std::string sixteenZeros(16, '0');
    const Shape shapes[] = {
        {"tie past the kept digits", "9007199254740993.", "1" + sixteenZeros},
        {"integer past the kept digits", "12345678901234567890", "5" + sixteenZeros + "e-36"},
        {"zeros before the first digit", "", "15" + sixteenZeros + "e-19"},
        {"zeros after the point", "0.", "9007199254740993" + sixteenZeros},
        {"zeros before a number beyond the range", "", "2" + sixteenZeros + "e292"},
        {"zeros before a number below the range", "0.", "1" + sixteenZeros + "e-346"},
    };
    const std::string stops = std::string(" \t\n.eE,+-/:01x") + '\0' + "\x80\xb9\xfa\xff";
    for (const Shape& shape : shapes) {
        for (std::size_t zeros = 0; zeros <= 24; ++zeros) {
            for (char stop : stops) {
                const std::string text =
                    shape.before + std::string(zeros, '0') + stop + shape.after;
                EXPECT_EQ(CheckParseValue(text), std::nullopt)
                    << shape.name << ", " << zeros << " zeros, then character "
                    << static_cast<int>(static_cast<unsigned char>(stop));
            }
        }
    }
}

// The exact decimal of the point halfway between two neighbouring doubles, and the same just
// above and just below it: only the last of up to 770 digits decides which way it rounds.
TEST(ParseValueProperty, NumbersAtRoundingBoundariesAgreeWithTheReference) {
    struct Case {
        const char* name;
        double low;
    };
    const Case cases[] = {
        {"one", 1.0},
        {"a third", 1.0 / 3},
        {"large", 1.7e308},
        {"small normal", 2.2250738585072014e-308},
        {"subnormal", 4.9406564584124654e-320},
        {"between tiny and zero", 0.0},
        {"integer beyond 2^53", 9007199254740993.0},
    };
    for (const Case& c : cases) {
        const long double high = std::nextafter(c.low, std::numeric_limits<double>::infinity());
        const long double half = (static_cast<long double>(c.low) + high) / 2;
        char buf[1200];
        char* end =
            std::to_chars(buf, buf + sizeof buf, half, std::chars_format::scientific, 1100).ptr;
        std::string exact(buf, end);
        const std::size_t e = exact.find('e');
        std::string digits = exact.substr(0, e);
        const std::string exponent = exact.substr(e);
        while (digits.back() == '0') digits.pop_back();
        const std::string below = digits.substr(0, digits.size() - 1) +
                                  static_cast<char>(digits.back() - 1) + "99999999999999";
        for (const std::string& text :
             {digits + exponent, digits + "000000000001" + exponent, below + exponent}) {
            EXPECT_EQ(CheckParseValue(text), std::nullopt) << c.name << ": \"" << text << '"';
        }
    }
}

}  // namespace
}  // namespace tivarno
