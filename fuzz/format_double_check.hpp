// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the number-to-text conversions on a double given by its bit pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// The first eight bytes of `bytes` (missing ones read as zero) as the bits of a double, which
// goes through CheckFormatters when finite. Empty optional: everything agrees (or the double is
// not finite); otherwise what disagreed first.
std::optional<std::string> CheckFormatDouble(std::string_view bytes);

}  // namespace tivarno
