// SPDX-License-Identifier: GPL-3.0-or-later
// The passage of the score box as the exports take it: notes placed on one tempo's time grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "notation/note_pitch.hpp"
#include "preview/preview_result.hpp"

namespace tivarno {

// MIDI ticks a quarter note; every time of the exports is counted in them.
inline constexpr std::int64_t kTicksPerQuarter = 480;

// The exports' one tempo and the finest time step they write.
struct TimeGrid {
    // The tempo: a quarter note lasts this long.
    std::int64_t microsecondsPerQuarter = 1000000;
    // Ticks of one grid step: 120 (a sixteenth) when the passage's common unit became the
    // sixteenth, 1 (1/480 of a quarter) on the fallback grid at 60.
    std::int64_t ticksPerStep = 1;

    friend bool operator==(const TimeGrid&, const TimeGrid&) = default;
};

// The tempo that makes the greatest common unit of `times` (the onsets and durations, in
// seconds) a sixteenth, when every time is a whole number of microseconds, the unit is no finer
// than 1 ms and the tempo lies within 30..300; otherwise 60 with the 1/480-quarter grid.
TimeGrid ChooseTimeGrid(const std::vector<double>& times);

// Quarter notes a minute: 150 for a sixteenth of 0.1 s.
double QuartersPerMinute(const TimeGrid& grid);

// One note of the passage as the exports write it.
struct PlacedNote {
    // Its place among the passage's "i" statements, from 1, to name it in a notice.
    int number = 0;
    std::int64_t startTick = 0;
    std::int64_t endTick = 0;
    NotePitch pitch;
    // The deviation from the key before rounding, for the pitch bend.
    double exactCents = 0;
    int velocity = 64;
    // p6 when the statement carries it (1 = left).
    std::optional<double> pan;
};

// What an export writes: the notes it keeps, in the order of their onsets (then of the
// statements), and a sentence in Italian for each note it left out.
struct PlacedPassage {
    TimeGrid grid;
    std::vector<PlacedNote> notes;
    std::vector<std::string> notices;
    // The passage's first comment line that is not a rule of dashes, without ";" and blanks.
    std::string title;
};

// What an export can write: MIDI's keys 0..127 and the ticks a time difference of the file can
// hold, or the octaves 0..9 of notation and as many measures as a reader will lay out.
struct ExportLimits {
    int lowestKey = 0;
    int highestKey = 127;
    const char* keysName = "dell'estensione MIDI (0..127)";
    std::int64_t latestTick = 0x0FFFFFFF;
};

// The passage of `text` read as Csound reads the score ("i" statements, p2 .. p6), on the
// grid of its onsets and durations. A note without a pitch, beyond `limits`, starting before 0
// or lasting less than a grid step is left out with a notice. Failure, in Italian: a field that
// is not a number, or no note to write.
std::variant<PlacedPassage, Refusal> PlacePassage(std::string_view text,
                                                  const ExportLimits& limits);

// What an export made: the file's bytes and the notices of what it left out or changed.
struct ExportedFile {
    std::string bytes;
    std::vector<std::string> notices;
};

using ExportResult = std::variant<ExportedFile, Refusal>;

}  // namespace tivarno
