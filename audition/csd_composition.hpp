// SPDX-License-Identifier: GPL-3.0-or-later
// One complete .csd from what the three windows have written and the main window's first note.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.hpp"
#include "preview/csound_expression.hpp"

namespace tivarno {

// The orchestra's rates: Csound's default control rate, so that the envelope picture shows what
// is played; and the full scale at which the amplitudes of the score (5000 by default) mean what
// they have long meant in Csound scores.
inline constexpr int kAuditionSampleRate = 44100;
inline constexpr int kAuditionControlPeriod = 10;
inline constexpr double kAuditionFullScale = 32768;

// The main window's first line as typed: instrument (TbStr), Dur. (TbP3), Amp. (TbP4) and Freq.
// (TbP5).
struct FirstNote {
    std::string instrumentText = "1";
    std::string durationText = "0.1";
    std::string amplitudeText = "5000";
    std::string frequencyText = "640";
};

// The note's p1 .. p5 (start 0). A text that holds no number counts as 0; one beyond the double
// range is an overflow in the box the user sees ("Strumento", "P3", "P4", "P5").
Result<NoteFields> FirstNoteFields(const FirstNote& note);

// The .csd text that plays `passage` (the main window's output box), through the table of the f
// statement in `table` (the f-table designer's box) and shaped by the envelope line in `envelope`
// (the envelope designer's box). The three texts go in unchanged, each only when it holds what
// it is for (an "i" statement, an f statement, a linseg or expseg line); the orchestra is fixed:
// - instrument: p1 of the passage's first note, or the first note's instrument;
// - oscillator: the f statement's table, or a sine of its own (GEN10) when there is none;
// - amplitude: the envelope line when it reads p4 or no p-field but p3, else p4 with a short
//   attack and release; frequency: the envelope line when it reads p5, else p5;
// - output: p6 as the pan (asig*p6 left, asig*(1-p6) right) when the passage writes P6, else
//   the centre.
// Without a passage the score is one note, the first note of the main window. The options play
// it to the sound output (-odac), and a comment line heading the instruments says why 0dbfs is
// 32768. Lines end in CR LF.
// Fails only on an overflow of the first note's texts.
Result<std::string> ComposeCsd(std::string_view passage, std::string_view table,
                               std::string_view envelope, const FirstNote& note);

// The .csd text that plays `passage` through the composer's orchestra: the lines of
// `instruments` go into <CsInstruments> unchanged (ending in CR LF, as every line of the file), and
// the score is the f statement of `table` (when it holds one) and the passage as it stands, every
// p-field as written; without a passage, the first note. No envelope line and no instrument of the
// program's own. The options play it to the sound output
// (-odac).
// Fails only on an overflow of the first note's texts.
Result<std::string> ComposeOrchestraCsd(std::string_view instruments, std::string_view passage,
                                        std::string_view table, const FirstNote& note);

// The instrument numbers the composition plays, in the order they first appear: p1 of every "i"
// statement of `passage` (its whole part), or the first note's instrument without a passage.
// None when the first note overflows.
std::vector<double> PlayedInstruments(std::string_view passage, const FirstNote& note);

// `csd` without its <CsOptions> block (and the line break after it): the text the renderer
// renders, whose options are its own. A text without the block comes back unchanged.
std::string WithoutCsOptions(std::string_view csd);

// The envelope box holds a linseg or expseg line that the composition plays.
bool HoldsEnvelopeLine(std::string_view envelope);

// `passage` holds an "i" statement: the composition plays it, not the first note.
bool HoldsPassage(std::string_view passage);

// When the last sound of the composition ends, in seconds, as its notes say (p2 + p3 of each "i"
// statement, or p3 of the first note without a passage); 0 when no note can be read.
double ScoreLength(std::string_view passage, const FirstNote& note);

// The notes the composition plays, in the score's order: every "i" statement of `passage`, or the
// first note alone without a passage (none when its texts overflow).
std::vector<NoteFields> PlayedNotes(std::string_view passage, const FirstNote& note);

// The highest frequency the composition reaches above half the sample rate, where it folds back
// (aliasing): for each note, p5 or the frequency envelope evaluated on that note. Empty when every
// frequency stays below.
std::optional<double> FrequencyAboveNyquist(std::string_view passage, std::string_view envelope,
                                            const FirstNote& note);

}  // namespace tivarno
