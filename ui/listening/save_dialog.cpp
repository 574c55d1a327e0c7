// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/save_dialog.hpp"

#include <QFileDialog>
#include <QSaveFile>
#include <utility>

namespace tivarno {
namespace {

std::optional<QString>& PendingAnswer() {
    static std::optional<QString> answer;
    return answer;
}

}  // namespace

QString AskSavePath(QWidget* parent, const SaveChoice& choice) {
    if (std::optional<QString> answer = std::exchange(PendingAnswer(), std::nullopt)) {
        return *answer;
    }
    return QFileDialog::getSaveFileName(parent, choice.caption, choice.suggestedName,
                                        choice.filter);
}

void SetSaveDialogAnswer(std::optional<QString> path) {
    PendingAnswer() = std::move(path);
}

std::optional<QString> SaveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return std::nullopt;
    }
    const QString reason = file.errorString();
    file.cancelWriting();
    return "Il file «" + path + "» non è stato salvato: " + reason;
}

}  // namespace tivarno
