// SPDX-License-Identifier: GPL-3.0-or-later
// The notes of a score passage as Csound's score reader takes them from the "i" statements.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "preview/csound_text.hpp"
#include "preview/preview_result.hpp"

namespace tivarno {

// p2 .. p6 of one "i" statement; a p-field the statement does not carry reads 0, as in Csound,
// except the pan, which is absent when the passage stops before P6.
struct PassageNote {
    double start = 0;
    double duration = 0;
    double amplitude = 0;
    double frequency = 0;
    std::optional<double> pan;
    // The fields from p4 on that Csound reads although they are not numbers, with its message.
    std::vector<MisreadField> misread;
};

// The notes of every "i" statement of `text`, in order; other statements and comments are
// skipped. Fields are split at runs of blanks as Csound does, so an empty value of the program's
// text shifts the later fields left; a field from p4 on that is not a number is read as Csound's
// score writer reads it (ReadScoreWriterField). Empty: no "i" statement. Refusal, in Italian: a
// field of an "i" statement that Csound does not read so.
Preview<std::vector<PassageNote>> PreviewPassage(std::string_view text);

// One bar of the passage picture: the notes that coincide in start, duration, frequency,
// amplitude and pan, drawn as one, and how many they are.
struct PassageBar {
    PassageNote note;
    int count = 1;
};

// The bars of `notes` in drawing order: the loudest (thickest) first, so that a softer note
// over the same time and pitch, as in a chord, is drawn on it and stays in sight; coinciding
// notes make one bar that counts them. Notes of equal loudness keep their order.
std::vector<PassageBar> PassageBars(const std::vector<PassageNote>& notes);

}  // namespace tivarno
