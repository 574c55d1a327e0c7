// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/notation/readers.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <charconv>
#include <fstream>

#include "tests/support/csound_launch.hpp"

namespace tivarno::testing {

// Turns the variant into a plain file. ADD_FAILURE marks the test as failed without leaving it,
// which also suits a function that returns a value, so callers go on with an empty file and their
// later checks may fail as a result.
ExportedFile Exported(const ExportResult& result) {
    if (const Refusal* refusal = std::get_if<Refusal>(&result)) {
        ADD_FAILURE() << refusal->message;
        return {};
    }
    return std::get<ExportedFile>(result);
}

std::vector<std::vector<std::string>> ReadBack(const std::string& script,
                                               const std::filesystem::path& file) {
    const CsoundExit run = LaunchProgram(
        TIVARNO_PYTHON, {std::string(TIVARNO_NOTATION_READERS) + "/" + script, file.string()});
    // A failed run does not end the function: whatever was printed is still split, and callers
    // have to check the count before they index.
    EXPECT_EQ(run.exitStatus, 0) << script << " on " << file << ":\n" << run.output;
    std::vector<std::vector<std::string>> lines;
    std::size_t from = 0;
    while (from < run.output.size()) {
        std::size_t to = run.output.find('\n', from);
        // The last line may lack its newline, so it then ends with the output.
        if (to == std::string::npos) to = run.output.size();
        std::vector<std::string> words;
        // The view points into run.output, which outlives the loop. The words are copied into
        // strings before they are returned.
        const std::string_view line(run.output.data() + from, to - from);
        std::size_t at = 0;
        // With <= an empty line still gives one empty word, and a blank at the end of a line gives
        // an empty last word. Two blanks in a row give an empty word between them.
        while (at <= line.size()) {
            std::size_t end = line.find(' ', at);
            if (end == std::string_view::npos) end = line.size();
            words.emplace_back(line.substr(at, end - at));
            at = end + 1;
        }
        lines.push_back(std::move(words));
        // Steps over the newline. After the last line this reaches or passes the end, so a final
        // newline adds no empty line.
        from = to + 1;
    }
    return lines;
}

std::vector<std::vector<std::string>> Facts(const std::vector<std::vector<std::string>>& lines,
                                            std::string_view kind) {
    std::vector<std::vector<std::string>> facts;
    for (const std::vector<std::string>& line : lines) {
        // As the kind is dropped, callers count a fact's words from 0.
        if (!line.empty() && line.front() == kind) facts.emplace_back(line.begin() + 1, line.end());
    }
    return facts;
}

void ConvertWithMuseScore(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::filesystem::path& home) {
    // MuseScore keeps its settings under $HOME; the test's own folder keeps the user's apart.
    setenv("HOME", home.c_str(), 1);
    // Lets Qt run without a display. Both variables stay set in the test process after this
    // returns.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CsoundExit run = LaunchProgram(TIVARNO_MUSESCORE, {"-o", to.string(), from.string()});
    EXPECT_EQ(run.exitStatus, 0) << TIVARNO_MUSESCORE << " " << from << " -> " << to << ":\n"
                                 << run.output;
    // An exit status of 0 is not taken as proof: the target must exist and hold something.
    EXPECT_TRUE(std::filesystem::exists(to)) << run.output;
    // file_size throws for a missing file, so it is asked only once the file is known to be there.
    if (std::filesystem::exists(to)) {
        EXPECT_GT(std::filesystem::file_size(to), 0u) << run.output;
    }
}

// Output counts as a complaint even when the exit status is 0. This reports no failure itself;
// callers compare the result with an empty string.
std::string XmllintComplaints(const std::filesystem::path& file) {
    const CsoundExit run = LaunchProgram(TIVARNO_XMLLINT, {"--noout", file.string()});
    if (run.exitStatus == 0 && run.output.empty()) return {};
    return "exit " + std::to_string(run.exitStatus) + ": " + run.output;
}

// The whole word must be a number: 12.5 stops at the point, fails the test and still returns 12. A
// value too large for long long also fails and returns 0.
long long Integer(const std::string& word) {
    long long value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    EXPECT_TRUE(read.ec == std::errc{} && read.ptr == word.data() + word.size())
        << "not an integer: " << word;
    return value;
}

}  // namespace tivarno::testing
