// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keeping/open_dialog.hpp"

#include <QFileDialog>
#include <utility>

#include "ui/widgets/scripted_cancel.hpp"

namespace tivarno {

QString AskOpenPath(QWidget* parent, const OpenChoice& choice) {
    // An optional holding an empty path is still an answer, a cancelled dialog, and is returned as
    // such; only a missing answer lets the real dialog open.
    if (std::optional<QString> answer = TakeScriptedAnswer(ScriptedDialog::Open)) return *answer;
    return QFileDialog::getOpenFileName(parent, choice.caption, QString(), choice.filter);
}

void SetOpenDialogAnswer(std::optional<QString> path) {
    SetScriptedAnswer(ScriptedDialog::Open, std::move(path));
}

}  // namespace tivarno
