// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/hundredths.hpp"

#include <charconv>
#include <string_view>

namespace tivarno {
namespace {

// Rounds a number to hundredths by working on its decimal digits instead of by arithmetic.
// to_chars yields 15 significant digits in scientific form, the exponent tells how many of them
// reach the hundredths, and Increment raises the kept digits when the first dropped one is 5 or
// more. The result is brought to at least three digits so that it always splits into a whole part
// and two decimals.
constexpr int kSignificant = 15;

// Adds one to a string of decimal digits, carrying to the left.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatHundredths(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, kSignificant - 1)
                         .ptr;
    std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);

    const std::size_t e = sci.find('e');
    std::string digits;  // the significant digits, the first one weighing 10^exponent
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so the "+" that to_chars writes before an
    // exponent of 0 or more is skipped.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);

    // The digits down to the hundredths, rounded on the first digit left out.
    const int kept = exponent + 3;
    std::string hundredths;
    if (kept >= static_cast<int>(digits.size())) {
        hundredths = digits + std::string(static_cast<std::size_t>(kept) - digits.size(), '0');
    } else if (kept >= 0) {
        hundredths = digits.substr(0, static_cast<std::size_t>(kept));
        // 0.005 has exponent -3, so `kept` is 0 and `hundredths` is empty; its leading 5 makes
        // Increment turn that into "1", which is padded to "001" and written ".01".
        if (digits[static_cast<std::size_t>(kept)] >= '5') Increment(hundredths);
    }
    while (hundredths.size() < 3) hundredths.insert(hundredths.begin(), '0');
    while (hundredths.size() > 3 && hundredths.front() == '0') hundredths.erase(0, 1);

    std::string whole = hundredths.substr(0, hundredths.size() - 2);
    std::string decimals = hundredths.substr(hundredths.size() - 2);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    if (whole == "0") whole.clear();

    const bool zero = whole.empty() && decimals.empty();
    return (negative && !zero ? "-" : "") + whole + "." + decimals;
}

}  // namespace tivarno
