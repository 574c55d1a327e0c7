// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/count_text.hpp"

#include <limits>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// The sign of a number too large for a double: ParseValue removes blanks, then a leading "-"
// is the only way such a text can be negative.
bool ReadsNegative(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        return c == '-';
    }
    return false;
}

}  // namespace

std::optional<std::int16_t> ReadCount(std::string_view text) {
    const std::optional<double> value = ParseValue(text);
    if (!value) return std::nullopt;
    return ToInt16(*value);
}

std::int16_t ReadClampedCount(std::string_view text) {
    if (const std::optional<std::int16_t> count = ReadCount(text)) return *count;
    const std::optional<double> value = ParseValue(text);
    const bool negative = value ? *value < 0 : ReadsNegative(text);
    return negative ? std::numeric_limits<std::int16_t>::min()
                    : std::numeric_limits<std::int16_t>::max();
}

}  // namespace tivarno
