// Fixture files of the preview tests: whole output texts and tables of named lines.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tivarno::testing {

// The file's text with its line feeds turned into the program's CR LF and no break after the
// last line, as an output box holds it.
inline std::string OutputText(const std::string& name) {
    std::ifstream in(std::string(TIVARNO_FIXTURES) + "/" + name);
    std::string text;
    bool first = true;
    for (std::string line; std::getline(in, line); first = false) {
        if (!first) text += "\r\n";
        text += line;
    }
    return text;
}

// "name<TAB>text" lines: a case table kept as a file.
inline std::vector<std::pair<std::string, std::string>> NamedLines(const std::string& name) {
    std::ifstream in(std::string(TIVARNO_FIXTURES) + "/" + name);
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

}  // namespace tivarno::testing
