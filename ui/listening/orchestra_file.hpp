// SPDX-License-Identifier: GPL-3.0-or-later
// The orchestra file the composer chose with "Orchestra…", read afresh at every press.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "audition/orchestra.hpp"

namespace tivarno {

// Which orchestra listening uses: the composer's file by path, or none for the program's own
// instrument. An opened session whose orchestra file no longer exists keeps its own
// <CsInstruments> text, which serves instead.
struct OrchestraChoice {
    QString path;
    // The saved session whose text serves, and that text; empty when the file itself is read.
    QString sessionFile;
    std::string sessionInstruments;
};

// The choice made from a session's orchestra path, as opening `sessionFile` (whose .csd text is
// `sessionText`) leaves it: the session's <CsInstruments> serves when the path no longer exists.
OrchestraChoice OrchestraOfSession(const QString& path, const QString& sessionFile,
                                   std::string_view sessionText);

// The orchestra as a press reads it now: the file's instruments (a .csd's <CsInstruments>, a
// whole .orc), its folder, and the files it #includes read for its instruments. None for the
// program's instrument. A file that cannot be read, or a .csd without <CsInstruments>, gives an
// orchestra whose `unreadable` names the file and says why, in Italian.
std::optional<ListeningOrchestra> ReadOrchestra(const OrchestraChoice& choice);

}  // namespace tivarno
