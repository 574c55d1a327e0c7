// SPDX-License-Identifier: GPL-3.0-or-later
// The linseg/expseg envelope statement of one or two levels, or the message that replaces it.
#pragma once

#include <string>
#include <string_view>

#include "core/failure.hpp"
#include "envelope/envelope_design.hpp"

namespace tivarno {

inline constexpr std::string_view kNoLevelMessage =
    "Devi scegliere tutte le opzioni prima di compilare!";
inline constexpr std::string_view kMultiplyMessage =
    "Non si possono avere in CSound valori di ampiezza o frequenza negativi, puoi però sommare "
    "numeri negativi alla frequenza iniziale per ottenere glissandi discendenti!";
inline constexpr std::string_view kAmplitudeMessage =
    "Non si possono avere in CSound valori di ampiezza negativi!";

// A compile's outcome: the design to keep (its operation tag filled in) and the whole new text
// of the output box.
struct EnvelopeOutput {
    EnvelopeDesign design;
    std::string text;
};

// The comment line and statement (CR LF between them) for the design and the window's choices.
// Before a level is chosen the text is the no-level message and two blanks. Validation comes
// last and wins: K1 ≤ 0 with multiply gives the multiply message, else K1 ≤ 0 on the amplitude
// the amplitude message. Fails only on an overflow of K1 or of a product written in the
// statement; then nothing of the compile is to be kept.
Result<EnvelopeOutput> CompileEnvelope(const EnvelopeDesign& design,
                                       const EnvelopeChoices& choices);

}  // namespace tivarno
