// SPDX-License-Identifier: GPL-3.0-or-later
// The independent readers of the exported files: mido, xml.etree, MuseScore 3 and xmllint.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "notation/notation_passage.hpp"
#include "tests/support/temp_folder.hpp"

namespace tivarno::testing {

// A row of the walk-through's passages: its name, the fixture holding the output box's text, and
// whether it is the chord.
struct PassageCase {
    const char* name;
    const char* fixture;
    bool chord;
};

// The file an export wrote; a refusal fails the running test and gives an empty file.
ExportedFile Exported(const ExportResult& result);

// The words (split at each blank) of each line a reader script (read_midi.py, read_musicxml.py)
// printed about `file`, run by the system's python3. A reader that fails fails the running test,
// with its output.
std::vector<std::vector<std::string>> ReadBack(const std::string& script,
                                               const std::filesystem::path& file);

// The lines whose first word is `kind`, without it.
std::vector<std::vector<std::string>> Facts(const std::vector<std::vector<std::string>>& lines,
                                            std::string_view kind);

// MuseScore 3 converting `from` into `to` (the suffix says the format) offscreen, with its
// settings kept in `home`. A conversion that fails fails the running test, with the output.
void ConvertWithMuseScore(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::filesystem::path& home);

// What xmllint --noout says about `file`: empty when it accepts it.
std::string XmllintComplaints(const std::filesystem::path& file);

// A decimal integer word of a reader's line; a word that is not one fails the running test.
long long Integer(const std::string& word);

}  // namespace tivarno::testing
