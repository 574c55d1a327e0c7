// SPDX-License-Identifier: GPL-3.0-or-later
// "Esporta MIDI…" and "Esporta MusicXML…": the passage written as a file the user chooses.
#pragma once

#include <string>

#include "ui/widgets/failure.hpp"

class QString;
class QWidget;

namespace tivarno {

class MessageWindow;

enum class NotationFormat { Midi, MusicXml };

// Makes the file of `passage` (the output box's text, as Csound reads it), asks where to save
// it and writes it there atomically. A passage the export refuses is said in `messages` before
// any dialog; a cancelled dialog writes nothing; a failed write names the file and why; the
// notes left out (or written without their bend) are said in `messages` once the file is saved.
void ExportNotation(NotationFormat format, const std::string& passage, QWidget& window,
                    MessageWindow& messages);

// Writes the file of `passage` to `path` atomically, without asking. Fails with the Italian
// message of a refused passage or of a failed write (the old file then intact); the notes left
// out are said in `messages` once the file is saved.
Attempt<> SaveNotation(NotationFormat format, const std::string& passage, const QString& path,
                       MessageWindow& messages);

}  // namespace tivarno
