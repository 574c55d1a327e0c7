// SPDX-License-Identifier: GPL-3.0-or-later
// The composer's own orchestra: its text as read at a press, and what listening reads in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivarno {

// The orchestra file chosen with "Orchestra…", read at the moment of a press.
struct ListeningOrchestra {
    // The file's name, for every sentence that names it ("mio.csd").
    std::string name;
    // The folder the renderer runs in, so that relative #includes resolve as for the csound
    // command.
    std::string folder;
    // What goes into <CsInstruments>: a .csd's section, or a whole .orc.
    std::string instruments;
    // The texts of the files it #includes, as read, only for finding its instruments.
    std::string included;
    // Why the file gave no orchestra, in Italian; the other fields are then empty.
    std::string unreadable;
    // The file no longer exists and the <CsInstruments> of this saved session (a file name)
    // serves in its place; empty when the file itself was read.
    std::string servedBy;
};

// The header statements listening obeys, as Csound would read them: its own defaults when a
// statement is absent (sr = 44100, nchnls = 1, 0dbfs = 1). A value that is not a plain number
// (an expression, a macro) is unknown: Csound computes it, and the program does not guess.
struct OrchestraHeader {
    std::optional<double> sampleRate = 44100;
    std::optional<double> channels = 1;
    std::optional<double> fullScale = 1;
};

// The text of the orchestra file `fileName` holding `fileText`: a .csd's <CsInstruments> section
// (without its tags), any other file whole (an .orc). Empty when a .csd has no such section.
std::optional<std::string> OrchestraInstruments(std::string_view fileName,
                                                std::string_view fileText);

// The <CsInstruments> section of a .csd text, without its tags; empty when it has none.
std::optional<std::string> CsdInstruments(std::string_view csd);

// The header statements outside every instrument of `instruments`; Csound's ";", "//" and
// "/* */" comments are not read.
OrchestraHeader ReadOrchestraHeader(std::string_view instruments);

// `instruments` defines instrument `number`: an "instr" line lists it (a name does not count,
// "instr 1, 2" defines both).
bool DefinesInstrument(std::string_view instruments, double number);

// The files `instruments` names in its #include lines, in order, as written.
std::vector<std::string> IncludedFiles(std::string_view instruments);

// Some #include of `instruments` names a file by a relative path.
bool IncludesRelativeFiles(std::string_view instruments);

}  // namespace tivarno
