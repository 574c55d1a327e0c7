// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/notation_export.hpp"

#include <QFileInfo>

#include "notation/midi_file.hpp"
#include "notation/music_xml.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/program_version.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

namespace {

// The double semicolon parts the dialog's filters: MIDI files by extension first, then all files.
constexpr SaveChoice kMidiChoice{"Esporta MIDI", "tivarno.mid",
                                 "MIDI (*.mid *.midi);;Tutti i file (*)"};
constexpr SaveChoice kMusicXmlChoice{"Esporta MusicXML", "tivarno.musicxml",
                                     "MusicXML (*.musicxml *.xml);;Tutti i file (*)"};

}  // namespace

namespace {

// Gives either the finished file in memory or a Refusal; nothing is on disk yet. Any format but
// Midi falls to the MusicXML branch, so a new enumerator needs its own case here and in the dialog
// choice of ExportNotation.
ExportResult MakeNotation(NotationFormat format, const std::string& passage) {
    return format == NotationFormat::Midi
               ? WriteMidiFile(passage)
               : WriteMusicXml(passage, std::string("TIVARNO ") + kProgramVersion);
}

Attempt<> SaveNotationFile(const ExportedFile& file, const QString& path, MessageWindow& messages) {
    // The explicit length keeps zero bytes, which a MIDI file contains; a C string would end at
    // the first one.
    const QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    // A failed write returns before the notices, so they are told only of a file that exists, and
    // the caller alone reports the failure.
    if (Attempt<> saved = SaveAtomically(path, bytes); !saved) return saved;
    if (file.notices.empty()) return Done{};
    // For /tmp/a.mid the heading names just a.mid, and each notice then starts a line of its own.
    QString told = "Esportato in «" + QFileInfo(path).fileName() + "», con queste eccezioni:";
    for (const std::string& notice : file.notices) told += "\n" + Text(notice);
    messages.showMessage(told);
    return Done{};
}

}  // namespace

void ExportNotation(NotationFormat format, const std::string& passage, QWidget& window,
                    MessageWindow& messages) {
    const ExportResult result = MakeNotation(format, passage);
    if (const Refusal* refusal = std::get_if<Refusal>(&result)) {
        messages.showMessage(Text(refusal->message));
        return;
    }
    const QString path =
        AskSavePath(&window, format == NotationFormat::Midi ? kMidiChoice : kMusicXmlChoice);
    if (path.isEmpty()) return;
    // The refusal was ruled out above, so std::get finds the file here.
    if (const Attempt<> saved = SaveNotationFile(std::get<ExportedFile>(result), path, messages);
        !saved)
        messages.showMessage(saved.failure().message);
}

Attempt<> SaveNotation(NotationFormat format, const std::string& passage, const QString& path,
                       MessageWindow& messages) {
    // The same steps without a dialog: refusals and write failures go back to the caller instead
    // of being shown, while notices still reach the message window from SaveNotationFile.
    const ExportResult result = MakeNotation(format, passage);
    if (const Refusal* refusal = std::get_if<Refusal>(&result))
        return Failure{Text(refusal->message)};
    return SaveNotationFile(std::get<ExportedFile>(result), path, messages);
}

}  // namespace tivarno
