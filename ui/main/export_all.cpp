// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/export_all.hpp"

#include <QDir>
#include <QFileInfo>
#include <array>

#include "ui/keeping/save_question.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/listening/wav_export.hpp"
#include "ui/main/notation_export.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

// Writes four files from one chosen name: the .csd and the two notations in turn inside start(),
// then the WAV, whose outcome arrives later through WavExport's signal. Names of written files
// collect in written_ and the writers' messages in said_, until finish() joins them into one
// message. running_ tells a WAV started here from one exported on its own, which must not reach
// finish().
constexpr SaveChoice kExportAllChoice{"Esporta tutto", "tivarno", "Tutti i file (*)"};

struct NotationSuffix {
    NotationFormat format;
    const char* suffix;
};

// Entry i is written to names[i + 2] in start(), where the two suffixes are listed by hand: a
// third entry needs a third name there.
constexpr std::array kNotations{NotationSuffix{NotationFormat::Midi, ".mid"},
                                NotationSuffix{NotationFormat::MusicXml, ".musicxml"}};

}  // namespace

ExportAll::ExportAll(CsdSaver saveCsd, WavExport& wav, MessageWindow& messages, QWidget& window)
    : QObject(&window),
      saveCsd_(std::move(saveCsd)),
      wav_(wav),
      messages_(messages),
      window_(window) {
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
    // Only the last suffix is dropped: "brano.v2.wav" gives the base "brano.v2", hence
    // "brano.v2.csd" and so on.
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    const QStringList names{base + ".csd", base + ".wav", base + kNotations[0].suffix,
                            base + kNotations[1].suffix};
    QStringList existing;
    for (const QString& name : names)
        if (QFileInfo::exists(name)) existing << QFileInfo(name).fileName();
    // Asked before the first write, so that a refusal leaves all the existing files as they were.
    if (!existing.isEmpty() && !AskReplaceFiles(&window_, existing)) return emit exportSettled();
    written_.clear();
    said_.clear();
    // Each writer says its failure, or its notices, in the message window, as when used alone:
    // what it said goes into the one message at the end.
    QString before = messages_.lastMessage();
    if (saveCsd_(names[0])) written_ << QFileInfo(names[0]).fileName();
    keepSaid(before);
    for (std::size_t i = 0; i < kNotations.size(); ++i) {
        const QString& name = names[static_cast<qsizetype>(i) + 2];
        before = messages_.lastMessage();
        const Attempt<> saved = SaveNotation(kNotations[i].format, texts.passage, name, messages_);
        keepSaid(before);
        if (saved) {
            written_ << QFileInfo(name).fileName();
        } else {
            // SaveNotation() returns its failure, so the line is composed here, while keepSaid()
            // has picked up what it showed in the window.
            said_ << "«" + QFileInfo(name).fileName() +
                         "» non è stato scritto: " + saved.failure().message;
        }
    }
    wavName_ = QFileInfo(names[1]).fileName();
    beforeWav_ = messages_.lastMessage();
    // Set before wav_.start(), together with wavName_ and beforeWav_: a refused plan settles
    // inside that call, and finish() then runs before it returns.
    running_ = true;
    wav_.start(texts, names[1]);
}

void ExportAll::keepSaid(const QString& before) {
    if (messages_.lastMessage() != before) said_ << messages_.lastMessage();
}

void ExportAll::finish() {
    running_ = false;
    const qsizetype saidBefore = said_.size();
    keepSaid(beforeWav_);
    if (wav_.wrote()) {
        written_ << wavName_;
    } else if (said_.size() == saidBefore) {
        // A cancelled WAV shows no message, so said_ has not grown since saidBefore; this line
        // still accounts for the file.
        said_ << "«" + wavName_ + "» non è stato scritto.";
    }
    QString told = written_.isEmpty() ? QString("Nessun file è stato scritto.")
                                      : "Scritti: «" + written_.join("», «") + "».";
    if (!said_.isEmpty()) told += "\n" + said_.join("\n");
    messages_.showMessage(told);
    emit exportSettled();
}

}  // namespace tivarno
