// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the csound program that the build found (or another reader), without a shell, and
// keeping what it printed.
#pragma once

#include <string>
#include <vector>

namespace tivarno::testing {

// The csound program the build found, or where the set-up script puts it when it found none.
const std::string& CsoundProgram();

// Whether CsoundProgram() can be started: a test that needs Csound fails, naming it, when not.
bool CsoundAvailable();

// How one run of csound ended and everything it printed on standard output and standard error,
// interleaved as it came.
struct CsoundExit {
    // The exit status; -1 when csound could not be started (the reason is in `output`) or did
    // not exit normally.
    int exitStatus = -1;
    std::string output;
};

// Runs CsoundProgram() with `arguments` (after the program's name), standard input from
// /dev/null, and waits for it.
CsoundExit LaunchCsound(const std::vector<std::string>& arguments);

// Runs `program` (a path) in the same way: other tests' readers (python3, musescore3, xmllint).
CsoundExit LaunchProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace tivarno::testing
