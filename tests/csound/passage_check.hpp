// SPDX-License-Identifier: GPL-3.0-or-later
// What a score passage says it plays, and whether Csound played just that.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/csound/csound_run.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno::testing {

struct PassageFacts {
    // The p-fields of each "i" line in the order written, p1 first, read with ParseValue.
    std::vector<std::vector<double>> notes;
    // The time of the closing comment ";l'ultimo suono temina a <t> secondi.".
    std::optional<double> end;
};

PassageFacts ReadPassage(std::string_view passage);

// Csound's notes of section `section` against the passage's "i" lines: as many (seven), each
// performed with the p-fields written. Csound reorders a section by start time, so both sides
// are compared sorted.
::testing::AssertionResult NotesAsWritten(const CsoundReport& report, int section,
                                          const PassageFacts& passage);

// Csound's report for section `section` (1 = first) against the passage: no error or warning
// in that section, NotesAsWritten, and the section's end, the time Csound reached when the last
// note ended, equal to the closing comment within the 3 decimals Csound prints.
::testing::AssertionResult PerformedAsWritten(const CsoundReport& report, int section,
                                              const PassageFacts& passage);

}  // namespace tivarno::testing
