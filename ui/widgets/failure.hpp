// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows and the tools report what could not be done: a value or a Failure.
#pragma once

#include <QString>

#include "core/failure.hpp"

namespace tivarno {

// Why something could not be done, in words a person reads: in the windows the Italian message
// the user is shown, in the tools the line a scenario's author is shown.
struct Failure {
    QString message;
};

// A value, or the Failure that prevented it; Attempt<> for an operation that gives no value.
template <typename T = Done>
using Attempt = Result<T, Failure>;

}  // namespace tivarno
