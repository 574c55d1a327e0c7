// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fixture.hpp"

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

namespace tivarno::testing {

namespace {

// The file's lines by the one rule of FixtureLines; nothing, and a failure, when it is missing.
std::optional<std::vector<std::string>> ReadLines(const std::string& name) {
    // Binary mode leaves line ends untouched, so the CR is dealt with below on every platform.
    std::ifstream file(std::string(TIVARNO_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "missing fixture " << name << " in " TIVARNO_FIXTURES;
        return std::nullopt;
    }
    std::vector<std::string> lines;
    // A last line without LF still counts, and an LF at the very end adds no empty line: "a\nb"
    // and "a\nb\n" both give two lines.
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<std::string> FixtureLines(const std::string& name) {
    // A missing file and an empty one both give an empty list; only the recorded failure tells
    // them apart.
    return ReadLines(name).value_or(std::vector<std::string>{});
}

std::string ReadFixture(const std::string& name) {
    const std::optional<std::vector<std::string>> lines = ReadLines(name);
    if (!lines) return "<missing fixture " + name + ">";
    std::string text;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        // The break goes before each line but the first, so "a" and "b" give "a\r\nb" and an empty
        // file gives "".
        if (i > 0) text += "\r\n";
        text += (*lines)[i];
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> NamedLines(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& line : FixtureLines(name)) {
        // Only the first tab splits: "a\tb\tc" gives "a" and "b\tc".
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            rows.emplace_back(line, "");
        else
            rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

}  // namespace tivarno::testing
