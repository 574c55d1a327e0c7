// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tivarno
