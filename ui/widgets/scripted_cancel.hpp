// SPDX-License-Identifier: GPL-3.0-or-later
// For the scenario runner: the file dialogs and progress dialogs the program shows, cancelled as a
// person cancels them, without being shown.
#pragma once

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

// Presses the "Annulla" button of `progress`, as a person does, when the runner has asked for
// progress to be cancelled; the program's own handler of that button then runs. True when it
// pressed it.
bool PressScriptedCancel(QProgressDialog& progress);

}  // namespace tivarno
