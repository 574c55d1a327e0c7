// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the f-table designer with any sequence of box texts, segment clicks, sizes and builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Reads `input` (FuzzInput) as the f-table designer's user would act: texts into N.Seg, N.Tab
// and Gen, the size options, the eight segment buttons, "Cancella tutto", closing the window and
// the build button. Every build must give a whole f statement of the planned count (1 to 8), the
// over-eight flag alone (more than 8), nothing (fewer than 1), or an overflow of N.Tab or Gen;
// the counters never go negative. Empty optional: every step held; otherwise the first that did
// not.
std::optional<std::string> CheckTableStatementActions(std::string_view input);

}  // namespace tivarno
