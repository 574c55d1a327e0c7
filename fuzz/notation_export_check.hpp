// SPDX-License-Identifier: GPL-3.0-or-later
// Exports any text as the notation exports do, and checks the files' structure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// The first byte of `input` chooses what the text begins with (nothing, the start of an "i"
// statement, or one with its duration and amplitude) so that the exports' deeper paths are
// reached; the rest is the text. Both exports must refuse with a message or write a file: the
// MIDI file of a type 1 header and two tracks whose chunks hold exactly their events, every
// event complete (time differences of at most four bytes, data bytes below 128, each note-on
// ended by a note-off), closed by the end of track; the MusicXML file with every line ended by
// CR LF and every measure filled to four quarters exactly. Empty optional: all held; otherwise
// what did not.
std::optional<std::string> CheckNotationExport(std::string_view input);

}  // namespace tivarno
