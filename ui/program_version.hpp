// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version: the project version of the build, the one place it is set.
#pragma once

namespace tivarno {

// "2.4": shown by --version, in the main window's caption "TIVARNO 2.4" and in the package.
inline constexpr const char* kProgramVersion = TIVARNO_VERSION;

}  // namespace tivarno
