// SPDX-License-Identifier: GPL-3.0-or-later
// A value as the logic stores it for output: empty, double, single, 16-bit integer or text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tivarno {

// The never-assigned state of a slot: it joins into a text as nothing.
struct EmptyValue {
    friend bool operator==(EmptyValue, EmptyValue) = default;
};

using StoredValue = std::variant<EmptyValue, double, float, std::int16_t, std::string>;

// The text a stored value contributes when joined into an output: "" for empty, the text itself,
// FormatDouble, FormatSingle or FormatInteger by the value's precision. Never fails for the
// finite values the logic stores.
std::string FormatValue(const StoredValue& value);

}  // namespace tivarno
