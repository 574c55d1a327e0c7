// SPDX-License-Identifier: GPL-3.0-or-later
// The constant K1 as both envelope compilers read it and multiply by it.
#pragma once

#include <string>
#include <string_view>

#include "core/failure.hpp"

namespace tivarno {

// ParseValue of the K1 box text, rounded to single precision. Fails with an overflow naming the
// box "K1" and the typed text when the number lies beyond the double or the single range.
Result<float> ReadK1(std::string_view k1Text);

// The FormatSingle text of k1 × value, computed exactly and rounded once to single precision.
// Fails with the same overflow as ReadK1 when the product lies beyond the single range.
Result<std::string> K1ProductText(float k1, float value, std::string_view k1Text);

}  // namespace tivarno
