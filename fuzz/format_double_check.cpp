// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/format_double_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/parse_value_check.hpp"

namespace tivarno {

// Copies at most eight bytes over a zeroed integer, so short input still gives a defined double,
// and drops infinities and NaN before CheckFormatters sees them.
std::optional<std::string> CheckFormatDouble(std::string_view bytes) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes.data(), std::min(bytes.size(), sizeof bits));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) return std::nullopt;
    return CheckFormatters(value);
}

}  // namespace tivarno
