// SPDX-License-Identifier: GPL-3.0-or-later
// For the scenario runner: the file dialogs and progress dialogs the program shows, cancelled as a
// person cancels them, without being shown.
#pragma once

#include <QString>
#include <optional>

class QProgressDialog;

namespace tivarno {

// What the runner has asked to be cancelled, until it asks otherwise.
struct ScriptedCancel {
    // Every file dialog asked through the program's seam (AskSavePath, AskOpenPath) answers as
    // cancelled, before any path the runner left waiting.
    bool fileDialogs = false;
    // Every progress dialog the program shows has its "Annulla" pressed at once.
    bool progress = false;
};

void SetScriptedCancel(ScriptedCancel cancel);
const ScriptedCancel& CurrentScriptedCancel();

// The two kinds of file dialog the program asks through its seam.
enum class ScriptedDialog { Open, Save };

// What the next file dialog of `kind` answers without being shown: an empty path while the
// runner cancels file dialogs, else the path it left waiting for that kind (once), else nothing,
// and the dialog is shown.
std::optional<QString> TakeScriptedAnswer(ScriptedDialog kind);
// Leaves `path` waiting for the next file dialog of `kind`; an empty path answers as cancelled.
void SetScriptedAnswer(ScriptedDialog kind, std::optional<QString> path);

// Presses the "Annulla" button of `progress`, as a person does, when the runner has asked for
// progress to be cancelled; the program's own handler of that button then runs. True when it
// pressed it.
bool PressScriptedCancel(QProgressDialog& progress);

}  // namespace tivarno
