// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/save_dialog.hpp"

#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <utility>

#include "ui/widgets/scripted_cancel.hpp"

namespace tivarno {

QString AskSavePath(QWidget* parent, const SaveChoice& choice) {
    if (std::optional<QString> answer = TakeScriptedAnswer(ScriptedDialog::Save)) return *answer;
    return QFileDialog::getSaveFileName(parent, choice.caption, choice.suggestedName,
                                        choice.filter);
}

void SetSaveDialogAnswer(std::optional<QString> path) {
    SetScriptedAnswer(ScriptedDialog::Save, std::move(path));
}

namespace {

// Why a step of the save failed, from the system's error number, in Italian.
QString Reason(int error) {
    switch (error) {
        case ENOSPC:
            return "il disco è pieno.";
        case EDQUOT:
            return "lo spazio concesso sul disco è esaurito.";
        case EFBIG:
            return "il file è troppo grande per il disco.";
        case EACCES:
        case EPERM:
            return "non si ha il permesso di scrivere in quella cartella.";
        case EROFS:
            return "il disco si può solo leggere.";
        case ENOENT:
        case ENOTDIR:
            return "la cartella non esiste.";
        case EISDIR:
            return "con quel nome c'è una cartella.";
        case EIO:
            return "il disco ha dato un errore di scrittura.";
        case 0:
            return "la scrittura non è riuscita.";
        default:
            return "la scrittura non è riuscita (errore di sistema " + QString::number(error) +
                   ").";
    }
}

// Writes all of `bytes` to `fd` and waits for the disk: 0, or the system's error number. Written
// here and not through QIODevice, whose buffered write failed only inside commit() (which
// Qt 6.4 then reported as saved), and whose error texts are read from Qt's translations,
// overwriting errno.
int WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Why no file can be made at `path`: 0 when its folder would take one.
int FolderError(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir()) return EISDIR;
    return ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK) == 0 ? 0 : errno;
}

}  // namespace

Attempt<> SaveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    int error = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = FolderError(path);
    } else if ((error = WriteAll(file.handle(), bytes)) == 0 && file.commit()) {
        return Done{};
    } else if (error == 0) {
        error = FolderError(path);
    }
    file.cancelWriting();
    return Failure{"Il file «" + path + "» non è stato salvato: " + Reason(error)};
}

}  // namespace tivarno
