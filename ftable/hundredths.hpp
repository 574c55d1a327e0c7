// SPDX-License-Identifier: GPL-3.0-or-later
// The step text of an f statement: a number to hundredths by the pattern "#####.##".
#pragma once

#include <string>

namespace tivarno {

// `value` rounded to the nearest hundredth, halves away from zero, written with every digit of
// the whole part but none when it is 0, the point always, and the two decimals without trailing
// zeros: 64 gives "64.", 0.5 gives ".5", 273.0667 gives "273.07". The value is first taken at 15
// significant digits, as it prints, so the double nearest to 2.345 counts as a half ("2.35").
// A value that rounds to 0 writes "." without a sign. `value` must be finite.
std::string FormatHundredths(double value);

}  // namespace tivarno
