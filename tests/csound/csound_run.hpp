// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real Csound on a .csd text and reads back what it reports about the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivarno::testing {

// The word that starts the line a wrapper instrument prints at each note's init, followed by the
// note's p-fields.
inline constexpr std::string_view kNoteMarker = "tivarno-note";

// The word that starts the line a wrapper instrument prints, when asked, about the f-table it
// reads: the table's number and its length as Csound built it.
inline constexpr std::string_view kTableMarker = "tivarno-table";

// One line Csound printed, with the score section it was printed in (0 before the first
// "SECTION 1:", that is while the orchestra and score were read).
struct ReportLine {
    int section = 0;
    std::string text;
};

// A note as the wrapper's instruments announce it at init time: its p-fields p1, p2, p3, ...
// in Csound's own reading, and the section it was performed in.
struct PerformedNote {
    int section = 0;
    std::vector<double> fields;
};

// A table as a wrapper instrument announces it.
struct LoadedTable {
    int section = 0;
    int number = 0;
    int length = 0;
};

struct CsoundReport {
    // Exit status of csound; -1 when it could not be started or did not exit normally.
    int exitStatus = -1;
    // Everything csound printed on stdout and stderr, interleaved as it came.
    std::string output;
    // Lines that report an error ("error: syntax error ...", "INIT ERROR in instr 4 ...",
    // "cannot compile orchestra", "... had 1 init errors"); the closing count is not one of them.
    std::vector<ReportLine> errors;
    // Lines beginning "WARNING:".
    std::vector<ReportLine> warnings;
    // N of the closing "N errors in performance", when that line follows "end of score.".
    std::optional<int> performanceErrors;
    // Every line, in order.
    std::vector<ReportLine> lines;
    // Every note announced by a wrapper instrument, in the order Csound performed them.
    std::vector<PerformedNote> notes;
    // Every table announced by a wrapper instrument.
    std::vector<LoadedTable> tables;
    // Per section (index 0 is section 1): the time T of its last "B  a ..  b T  t" line, i.e.
    // the time Csound reached when the section's last note ended; empty when none was printed.
    std::vector<std::optional<double>> sectionEnds;
    // Per section (index 0 is section 1): the largest of the "sect peak amps" Csound prints at
    // its end, over the channels; empty when the line is missing.
    std::vector<std::optional<double>> sectionPeaks;

    // Exit status 0, no error line, and "0 errors in performance" at the end of the run.
    bool Accepted() const;
    // The texts of the error and warning lines that name instrument `instrument`
    // ("instr 12 ...", "i12 had ..."), in order.
    std::vector<std::string> ErrorsOf(int instrument) const;
    std::vector<std::string> WarningsOf(int instrument) const;
    // The texts of the error and warning lines printed in section `section` (1 = first).
    std::vector<std::string> ErrorsIn(int section) const;
    std::vector<std::string> WarningsIn(int section) const;
    // The texts of every line printed in section `section`.
    std::vector<std::string> LinesIn(int section) const;
};

// Writes `csd` to a fresh temporary file, runs `csound -n -d -+msg_color=0 <file>` (no sound
// written, no displays, no colour codes) without a shell, waits for it and parses its output.
// The file is removed afterwards. A csound that cannot be started gives exitStatus -1 and the
// reason in `output`.
CsoundReport RunCsound(std::string_view csd);

// Runs every text of `csds` as RunCsound does, several at a time; reports in the same order.
std::vector<CsoundReport> RunCsoundAll(const std::vector<std::string>& csds);

// Parses csound's printed output (exposed for tests of the parser itself).
CsoundReport ParseCsoundOutput(int exitStatus, std::string output);

}  // namespace tivarno::testing
