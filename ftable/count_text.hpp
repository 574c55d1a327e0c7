// SPDX-License-Identifier: GPL-3.0-or-later
// The whole counts the designer reads from its boxes (N.Seg, N.Tab, Gen) as 16-bit integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tivarno {

// ParseValue of `text`, rounded to the nearest whole number with halves to the even neighbour.
// Empty optional: the number lies beyond -32768..32767 or beyond the double range ("1E400").
std::optional<std::int16_t> ReadCount(std::string_view text);

// ReadCount, but a number beyond the 16-bit range (or the double range) is clamped to -32768 or
// 32767 by its sign, so a huge planned count acts like any other count above 8 or below 1.
std::int16_t ReadClampedCount(std::string_view text);

}  // namespace tivarno
