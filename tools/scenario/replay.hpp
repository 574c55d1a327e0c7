// SPDX-License-Identifier: GPL-3.0-or-later
// Replaying one scenario file from a fresh start of the program and reporting how it went.
#pragma once

#include <QString>

class QTextStream;

namespace tivarno::scenario {

// Exit codes of the runner; a run's code is the worst of its files'.
enum ExitCode : int { kPassed = 0, kExpectationFailed = 1, kUnusable = 2 };

// Replays `path` against a new Program (the same one main builds), destroyed afterwards.
// Writes "ok FILE" or "FAIL FILE:LINE: ..." with detail lines to `report`, and stops at the
// first failing line. Gives kUnusable when the file cannot be read, holds a line the format does
// not allow, or names a control that cannot be found as written. Lines that passed without
// reaching their control (hidden, disabled, covered) are noted in `notes` as "note FILE:LINE: ...".
int ReplayFile(const QString& path, QTextStream& report, QTextStream& notes);

// Replays `path` to its end, going on past failed lines (reported to `failures`), then writes
// the state of every created window to `state` as one JSON object; notes go to `failures` too.
int DumpFile(const QString& path, QTextStream& state, QTextStream& failures);

}  // namespace tivarno::scenario
