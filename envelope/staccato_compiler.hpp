// SPDX-License-Identifier: GPL-3.0-or-later
// The staccato amplitude envelope: attack, decay and pause as one linseg/expseg statement.
#pragma once

#include <string_view>

#include "core/failure.hpp"
#include "envelope/envelope_compiler.hpp"
#include "envelope/staccato_design.hpp"

namespace tivarno {

inline constexpr std::string_view kStaccatoFrequencyMessage =
    " Troppo complicato inserire una pausa dopo un inviluppo frequenziale! Forse in futuro.";

// The comment line and statement for the staccato choices, with the envelope design's operation
// tag ("<X>" filled in when empty, kept in the returned design) and the window's choices.
// Unchosen lists write empty labels and durations and zero values; K1 is not validated. On the
// frequency the text is the frequency message alone. Fails only on an overflow of K1 or of a
// product; then nothing of the compile is to be kept.
Result<EnvelopeOutput> CompileStaccato(const StaccatoDesign& staccato, const EnvelopeDesign& design,
                                       const EnvelopeChoices& choices);

}  // namespace tivarno
