// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the steps of a scenario against the program's windows with real input events.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "tools/scenario/scenario_file.hpp"

namespace tivarno::scenario {

// What the runner asks of the program beyond its windows.
struct ProgramFacts {
    std::function<bool()> hasEnded;
    // The last failure message shown, empty when none was.
    std::function<QString()> lastMessage;
    // The path of the listening orchestra chosen, empty for the program's instrument; may be
    // left unset.
    std::function<QString()> orchestra = {};
};

enum class Outcome {
    Passed,
    Failed,  // an expectation found something else
    Error,   // the line cannot be carried out as written: unknown or ambiguous name, wrong kind
};

struct StepResult {
    Outcome outcome = Outcome::Passed;
    QString message;      // what differed, or why the line cannot be carried out
    QStringList details;  // further lines, such as both texts shown line by line
    // For a passed action that did not reach its control as the line asks (hidden, disabled,
    // covered by another control at its centre): why, for the scenario's author.
    QString note;
};

// Carries out one step. Actions on a hidden window or a hidden or disabled control are ignored,
// as a person could not perform them, and pass with a note; events are processed before the step
// returns. Any line fails once the program has created a second window of one name.
StepResult PlayStep(const Step& step, const ProgramFacts& facts);

// Lets every posted event, deferred deletion included, take effect, and waits out the pause after
// typing that the pictures take before reading an edited output box.
void Settle();

}  // namespace tivarno::scenario
