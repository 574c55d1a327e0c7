// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/orchestra_file.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tivarno {
namespace {

// Files an #include chain may name before the reading stops: a file that includes itself must
// not keep it going.
constexpr int kLongestIncludeChain = 16;

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Appends to `into` the texts of the files `text` #includes from `folder`, and theirs; a file
// that cannot be read is left to Csound, which says so.
void ReadIncluded(const std::string& text, const QDir& folder, int& budget, std::string& into) {
    for (const std::string& name : IncludedFiles(text)) {
        if (budget-- <= 0) return;
        QFile file(folder.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::string included = file.readAll().toStdString();
        into += included;
        into += '\n';
        ReadIncluded(included, QFileInfo(file.fileName()).dir(), budget, into);
    }
}

}  // namespace

OrchestraChoice OrchestraOfSession(const QString& path, const QString& sessionFile,
                                   std::string_view sessionText) {
    OrchestraChoice choice{path, {}, {}};
    if (path.isEmpty() || QFileInfo::exists(path)) return choice;
    if (std::optional<std::string> instruments = CsdInstruments(sessionText)) {
        choice.sessionFile = sessionFile;
        choice.sessionInstruments = std::move(*instruments);
    }
    return choice;
}

std::optional<ListeningOrchestra> ReadOrchestra(const OrchestraChoice& choice) {
    if (choice.path.isEmpty()) return std::nullopt;
    const QFileInfo info(choice.path);
    ListeningOrchestra orchestra;
    orchestra.name = Utf8(info.fileName());
    const std::string named = "L'orchestra «" + orchestra.name + "»";
    QDir folder = info.absoluteDir();
    if (!info.exists() && !choice.sessionFile.isEmpty()) {
        // Its relative #includes resolve beside the saved session, as for `csound` run there.
        orchestra.instruments = choice.sessionInstruments;
        orchestra.servedBy = Utf8(QFileInfo(choice.sessionFile).fileName());
        folder = QFileInfo(choice.sessionFile).absoluteDir();
    } else {
        if (!info.exists()) {
            orchestra.unreadable = named + " non c'è più: il file «" + Utf8(choice.path) +
                                   "» non esiste. «Orchestra…» ne sceglie un altro, «Strumento "
                                   "di prova» torna allo strumento del programma.";
            return orchestra;
        }
        QFile file(choice.path);
        if (!file.open(QIODevice::ReadOnly)) {
            orchestra.unreadable = named + " non si legge (" + Utf8(choice.path) +
                                   "): " + Utf8(file.errorString()) + ".";
            return orchestra;
        }
        const QByteArray text = file.readAll();
        std::optional<std::string> instruments = OrchestraInstruments(
            orchestra.name,
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        if (!instruments) {
            orchestra.unreadable = named + " non ha una sezione <CsInstruments>.";
            return orchestra;
        }
        orchestra.instruments = std::move(*instruments);
    }
    orchestra.folder = Utf8(folder.absolutePath());
    int budget = kLongestIncludeChain;
    ReadIncluded(orchestra.instruments, folder, budget, orchestra.included);
    return orchestra;
}

}  // namespace tivarno
