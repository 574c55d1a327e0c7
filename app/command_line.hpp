// SPDX-License-Identifier: GPL-3.0-or-later
// What the program answers on its command line: its options, its version, or a refusal.
#pragma once

#include <optional>

namespace tivarno {

// Reads main's arguments. "-h" or "--help" prints the options and "-v" or "--version" prints
// "tivarno <version>", on standard output: the program should then end with 0. One argument
// that names a .csd alone is the file to open at start: the program should start. Any other
// argument (Qt's own "-platform" and the like included) is refused with one Italian line on
// standard error naming it: the program should then end with 2. Returns that exit code, or none
// when the program should start. Needs no display: call it before creating the QApplication.
std::optional<int> AnswerCommandLine(int& argc, char* argv[]);

}  // namespace tivarno
