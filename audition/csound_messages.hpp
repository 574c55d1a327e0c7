// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what Csound wrote (in its C-locale English): its first error line, and lines that matter.
#pragma once

#include <string>
#include <string_view>

namespace tivarno {

// The first line of `messages` that tells a fault (an error, an illegal or invalid value, a file
// that cannot be opened ...), without its line break and outer blanks: Csound's echo of the
// statement it stopped at, its banner and its progress lines are skipped. Empty when no line
// tells one.
std::string FirstErrorLine(std::string_view messages);

// Everything after the first line of `text`.
std::string_view AfterFirstLine(std::string_view text);

}  // namespace tivarno
