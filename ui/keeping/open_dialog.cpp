// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keeping/open_dialog.hpp"

#include <QFileDialog>
#include <utility>

#include "ui/widgets/scripted_cancel.hpp"

namespace tivarno {
namespace {

std::optional<QString>& PendingAnswer() {
    static std::optional<QString> answer;
    return answer;
}

}  // namespace

QString AskOpenPath(QWidget* parent, const OpenChoice& choice) {
    if (CurrentScriptedCancel().fileDialogs) return {};
    if (std::optional<QString> answer = std::exchange(PendingAnswer(), std::nullopt)) {
        return *answer;
    }
    return QFileDialog::getOpenFileName(parent, choice.caption, QString(), choice.filter);
}

void SetOpenDialogAnswer(std::optional<QString> path) {
    PendingAnswer() = std::move(path);
}

}  // namespace tivarno
