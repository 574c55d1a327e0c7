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

QString AskSavePath(QWidget* parent) {
    if (std::optional<QString> answer = std::exchange(PendingAnswer(), std::nullopt)) {
        return *answer;
    }
    return QFileDialog::getSaveFileName(parent, "Salva .csd", "tivarno.csd",
                                        "Csound (*.csd);;Tutti i file (*)");
}

void SetSaveDialogAnswer(std::optional<QString> path) {
    PendingAnswer() = std::move(path);
}

Attempt<> SaveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return Done{};
    }
    const QString reason = file.errorString();
    file.cancelWriting();
    return Failure{"Il file «" + path + "» non è stato salvato: " + reason};
}

}  // namespace tivarno
