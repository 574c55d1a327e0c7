// SPDX-License-Identifier: GPL-3.0-or-later
// The hostile texts of tests/fixtures/hostile_texts.txt: "box kind what<TAB>text" rows, "\\n" for a
// line break, @OUT@ for a folder nothing may be written into, @SELF@ for a file that includes
// itself, and @HUGE_F@ / @HUGE_LINSEG@ for statements too long to keep as text.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace tivarno::testing {

namespace fs = std::filesystem;

// One row: the box it goes in ("passage", "table", "envelope"), the kind of harm it does
// ("crash", "hang", "command", "file", ...) and its text with line breaks as a box holds them.
struct HostileRow {
    std::string name;
    std::string box;
    std::string kind;
    std::string text;
};

inline std::string Replaced(std::string text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != text.npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

inline std::vector<HostileRow> HostileRows() {
    std::vector<HostileRow> rows;
    for (const auto& [name, text] : NamedLines("hostile_texts.txt")) {
        HostileRow row;
        const std::size_t box = name.find(' ');
        const std::size_t kind = name.find(' ', box + 1);
        row.box = name.substr(0, box);
        row.kind = name.substr(box + 1, kind - box - 1);
        row.name = Replaced(name, " ", "_");
        row.text = Replaced(text, "\\n", "\r\n");
        rows.push_back(row);
    }
    return rows;
}

// A folder with a file that includes itself, for the texts that name it.
class HostileFolder {
  public:
    HostileFolder() {
        folder_.write("self.sco", "#include \"" + (path() / "self.sco").string() + "\"\n");
    }
    const fs::path& path() const { return folder_.path(); }
    // Everything the folder holds but the self-including file.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path())) {
            if (entry.path().filename() != "self.sco") names.push_back(entry.path().string());
        }
        return names;
    }

  private:
    TempFolder folder_;
};

inline std::string Expanded(const HostileRow& row, const HostileFolder& sandbox) {
    if (row.text == "@HUGE_F@") {
        std::string f = "f 1 0 524288 -2";
        for (int k = 0; k < 500000; ++k) f += " 0.5";
        return f;
    }
    if (row.text == "@HUGE_LINSEG@") {
        std::string line = "kamp1  linseg  0";
        for (int k = 0; k < 100000; ++k) line += ", 0.00001, 1000";
        return line;
    }
    return Replaced(Replaced(row.text, "@OUT@", sandbox.path().string()), "@SELF@",
                    (sandbox.path() / "self.sco").string());
}

}  // namespace tivarno::testing
