// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the envelope designer with any sequence of box texts, option clicks, list choices and
// compiles, main and staccato.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Reads `input` (FuzzInput) as the envelope designer's user would act: texts into the name and
// K1 boxes, the opcode, target and operation options (the operation click sets the tag), the
// level and pattern options, the three staccato lists (positions outside them included), the
// main "COMPILA" and the staccato one. Every compile must give a whole envelope text of its
// kind or one of its fixed messages, or an overflow of K1 that leaves the design as it was.
// Empty optional: every step held; otherwise the first that did not.
std::optional<std::string> CheckEnvelopeTextActions(std::string_view input);

}  // namespace tivarno
