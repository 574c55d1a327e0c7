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

constexpr SaveChoice kMidiChoice{"Esporta MIDI", "tivarno.mid",
                                 "MIDI (*.mid *.midi);;Tutti i file (*)"};
constexpr SaveChoice kMusicXmlChoice{"Esporta MusicXML", "tivarno.musicxml",
                                     "MusicXML (*.musicxml *.xml);;Tutti i file (*)"};

}  // namespace

void ExportNotation(NotationFormat format, const std::string& passage, QWidget& window,
                    MessageWindow& messages) {
    const bool midi = format == NotationFormat::Midi;
    const ExportResult result =
        midi ? WriteMidiFile(passage)
             : WriteMusicXml(passage, std::string("TIVARNO ") + kProgramVersion);
    if (const Refusal* refusal = std::get_if<Refusal>(&result)) {
        messages.showMessage(Text(refusal->message));
        return;
    }
    const ExportedFile& file = std::get<ExportedFile>(result);
    const QString path = AskSavePath(&window, midi ? kMidiChoice : kMusicXmlChoice);
    if (path.isEmpty()) return;
    const QByteArray bytes(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
    if (const Attempt<> saved = SaveAtomically(path, bytes); !saved) {
        messages.showMessage(saved.failure().message);
        return;
    }
    if (file.notices.empty()) return;
    QString told = "Esportato in «" + QFileInfo(path).fileName() + "», con queste eccezioni:";
    for (const std::string& notice : file.notices) told += "\n" + Text(notice);
    messages.showMessage(told);
}

}  // namespace tivarno
