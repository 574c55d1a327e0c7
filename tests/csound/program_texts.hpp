// SPDX-License-Identifier: GPL-3.0-or-later
// The program's output texts made the way its windows make them: the same logic operations,
// called in the order of the user's clicks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/series.hpp"
#include "envelope/envelope_design.hpp"
#include "score/pan_preset.hpp"
#include "score/score_inputs.hpp"

namespace tivarno::testing {

// The main window after the user has typed `inputs` and, when `preset` is set, pressed "On" and
// that preset's button: every option that differs from the window's start was clicked (so its
// label was recorded), then "Assegna" and "Compila". The passage, or the overflow's message.
struct PassageOutcome {
    std::optional<std::string> text;
    std::string failure;
};
PassageOutcome CompilePassage(ScoreInputs inputs, std::optional<PanPreset> preset = std::nullopt);

// The f-table designer: segment-button clicks `clicks` with `plannedText` in N.Seg, then the
// build with `tableNumberText` in N.Tab, Gen "7" and size `tableSize`. The statement, or none
// when the build writes none (or fails).
std::optional<std::string> BuildTable(const std::vector<SeriesForm>& clicks,
                                      const std::string& plannedText,
                                      const std::string& tableNumberText, std::int16_t tableSize);

// The envelope designer: the target option (which sets the name box), the level option when
// `levels` is set, the pattern option when `pattern` is set, the level option `levelsAfter`
// when it is set, "+" when the operation is add, then "COMPILA". `choices.envelopeName` is
// replaced as the target option replaces it.
std::optional<std::string> CompileEnvelopeLine(std::optional<int> levels,
                                               const EnvelopePattern* pattern,
                                               EnvelopeChoices choices,
                                               std::optional<int> levelsAfter = std::nullopt);

// The staccato section: "ATTIVA", the list entries at the given positions (none: the list left
// unchosen), "+" when the operation is add, then its "COMPILA".
std::optional<std::string> CompileStaccatoLine(std::optional<int> attack, std::optional<int> decay,
                                               std::optional<int> pause, EnvelopeChoices choices);

}  // namespace tivarno::testing
