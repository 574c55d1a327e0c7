// SPDX-License-Identifier: GPL-3.0-or-later
// Wraps the program's texts into a minimal .csd that a user could have written around them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivarno::testing {

// Which input of the oscillator an envelope line drives.
enum class EnvelopeUse { Amplitude, Frequency };

// One instrument of the orchestra. Its oscillator reads f-table `table`; its amplitude is p4 and
// its frequency p5 unless the envelope drives one of them; with p6 it pans (1 left, 0 right);
// p7 up to `lastPField` are read as the free fields they are, so the instrument uses exactly
// the p-fields its notes give and Csound has no count to complain about. At init it prints
// kNoteMarker and p1 .. `lastPField`.
struct InstrumentPlan {
    int number = 1;
    int table = 1;
    int lastPField = 6;  // 5 .. 10
    // The program's envelope output (comment line, CR LF, statement), placed as it stands; the
    // statement's first word is the variable the oscillator then reads.
    std::string envelope;
    EnvelopeUse use = EnvelopeUse::Amplitude;
    // Whether the instrument also prints kTableMarker, `table` and the table's length.
    bool announceTable = false;
};

// The orchestra text of one instrument.
std::string InstrumentText(const InstrumentPlan& plan);

// The variable an envelope text assigns: the first word of its first line that is not a comment
// (the statement after the ";Serie ..." line). Empty when every line is blank or a comment.
std::string EnvelopeVariable(std::string_view envelope);

// A whole .csd: header (sr 44100, ksmps 32, two channels, 0dbfs 32768 so that the program's
// amplitudes such as 5000 are in range), the instruments, and `score` in <CsScore> as given.
std::string CsdText(const std::vector<std::string>& instruments, std::string_view score);

// The number of p-fields of the first "i" statement of a score text (p1 included), or none.
std::optional<int> PFieldCount(std::string_view score);

}  // namespace tivarno::testing
