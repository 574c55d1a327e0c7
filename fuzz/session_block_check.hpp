// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any file text as a saved .csd with a kept session, as "Apri…" reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Reads `input` with ReadKeptSession. A session read must write a block that reads back to the
// same session and the same block; a refusal must name a line of the text (damage) or a version
// above the program's (newer), and its message must be one line. Empty optional: all held;
// otherwise what did not.
std::optional<std::string> CheckSessionBlock(std::string_view input);

}  // namespace tivarno
