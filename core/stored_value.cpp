// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/stored_value.hpp"

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Turns a stored value into output text by the type it holds: FormatValue's visit picks the
// overload here, so each alternative of StoredValue needs one that accepts it.
struct Formatter {
    std::string operator()(EmptyValue) const { return {}; }
    std::string operator()(double v) const { return FormatDouble(v); }
    // Widened to double, 0.1f would print as 0.100000001490116 instead of 0.1.
    std::string operator()(float v) const { return FormatSingle(v); }
    std::string operator()(std::int16_t v) const { return FormatInteger(v); }
    std::string operator()(const std::string& v) const { return v; }
};

}  // namespace

std::string FormatValue(const StoredValue& value) {
    return std::visit(Formatter{}, value);
}

}  // namespace tivarno
