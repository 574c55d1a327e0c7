// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/export_all.hpp"

#include <QDir>
#include <QFileInfo>
#include <array>

#include "ui/keeping/file_in_play.hpp"
#include "ui/keeping/save_question.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/listening/wav_export.hpp"
#include "ui/main/notation_export.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

constexpr SaveChoice kExportAllChoice{"Esporta tutto", "tivarno", "Tutti i file (*)"};

struct NotationSuffix {
    NotationFormat format;
    const char* suffix;
};

constexpr std::array kNotations{NotationSuffix{NotationFormat::Midi, ".mid"},
                                NotationSuffix{NotationFormat::MusicXml, ".musicxml"}};

}  // namespace

ExportAll::ExportAll(FileInPlay& file, WavExport& wav, MessageWindow& messages, QWidget& window)
    : QObject(&window), file_(file), wav_(wav), messages_(messages), window_(window) {
    setObjectName(kExportAllName);
    connect(&wav_, &WavExport::exportSettled, this, [this] {
        if (running_) finish();
    });
}

void ExportAll::start(const ListeningTexts& texts) {
    if (wav_.isBusy()) return;
    const QString chosen = AskSavePath(&window_, kExportAllChoice);
    if (chosen.isEmpty()) return emit exportSettled();
    const QFileInfo info(chosen);
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    const QStringList names{base + ".csd", base + ".wav", base + kNotations[0].suffix,
                            base + kNotations[1].suffix};
    QStringList existing;
    for (const QString& name : names)
        if (QFileInfo::exists(name)) existing << QFileInfo(name).fileName();
    if (!existing.isEmpty() && !AskReplaceFiles(&window_, existing)) return emit exportSettled();
    written_.clear();
    failed_.clear();
    // The .csd and the WAV say their own failures in the message window, as when saved alone.
    if (file_.saveTo(names[0])) {
        written_ << QFileInfo(names[0]).fileName();
    } else {
        failed_ << "«" + QFileInfo(names[0]).fileName() + "»: vedi il messaggio sopra.";
    }
    for (std::size_t i = 0; i < kNotations.size(); ++i) {
        const QString& name = names[static_cast<qsizetype>(i) + 2];
        if (const Attempt<> saved =
                SaveNotation(kNotations[i].format, texts.passage, name, messages_);
            saved) {
            written_ << QFileInfo(name).fileName();
        } else {
            failed_ << "«" + QFileInfo(name).fileName() + "»: " + saved.failure().message;
        }
    }
    wavName_ = QFileInfo(names[1]).fileName();
    running_ = true;
    wav_.start(texts, names[1]);
}

void ExportAll::finish() {
    running_ = false;
    if (wav_.wrote()) {
        written_ << wavName_;
    } else {
        failed_ << "«" + wavName_ + "»: vedi il messaggio sopra.";
    }
    QString told = written_.isEmpty() ? QString("Nessun file è stato scritto.")
                                      : "Scritti: «" + written_.join("», «") + "».";
    if (!failed_.isEmpty()) told += "\nNon scritti:\n" + failed_.join("\n");
    messages_.showMessage(told);
    emit exportSettled();
}

}  // namespace tivarno
