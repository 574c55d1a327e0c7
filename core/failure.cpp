// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/failure.hpp"

namespace tivarno {

// Joins box and text only; `source` is left out, so both kinds read alike.
std::string OverflowMessage(const Overflow& overflow) {
    return "Numero fuori dall'intervallo ammesso: " + overflow.box + " = " + overflow.text;
}

}  // namespace tivarno
