// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csound/csound_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>

#include "tests/csound/text_lines.hpp"
#include "tests/support/csound_launch.hpp"

namespace tivarno::testing {

namespace {

// Runs Csound on documents and turns its console output into a report that tests can query.
// RunCsound writes the text to a temporary file, launches the program and hands exit status and
// output to ParseCsoundOutput, which walks the lines once, tracks the current score section and
// sorts what it recognises into notes, tables, peaks, warnings and errors. The report's queries
// then filter by section or instrument number. RunCsoundAll does this for many documents in
// parallel batches.
std::optional<double> ReadNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end) return std::nullopt;
    return value;
}

// The words are views into the argument, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool MentionsError(std::string_view line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("error") != std::string::npos;
}

// The character after the number may be neither a digit nor a point, so instrument 1 does not
// match "instr 12" or "i1.5".
bool NamesInstrument(const std::string& line, int instrument) {
    const std::string number = std::to_string(instrument);
    const std::regex pattern("(instr " + number + "|\\bi" + number + ")([^0-9.]|$)");
    return std::regex_search(line, pattern);
}

std::vector<std::string> Select(const std::vector<ReportLine>& lines, auto keep) {
    std::vector<std::string> out;
    for (const ReportLine& line : lines)
        if (keep(line)) out.push_back(line.text);
    return out;
}

// Owns one file for the length of a run. The path is set only after the whole text has been
// written; an empty path means failure and leaves the destructor nothing to delete. Copying is
// disabled because two owners would remove the same file.
struct TemporaryCsd {
    std::string path;

    explicit TemporaryCsd(std::string_view text) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tivarno-csound-XXXXXX.csd").string();
        // Replaces the X characters in place and creates the file; 4 is the length of the suffix
        // ".csd", which must be kept.
        int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) return;
        std::size_t written = 0;
        // One write may take fewer bytes than offered, so the loop goes on from the count reached
        // so far.
        while (written < text.size()) {
            ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        close(fd);
        if (written == text.size())
            path = pattern;
        else
            std::remove(pattern.c_str());
    }
    ~TemporaryCsd() {
        if (!path.empty()) std::remove(path.c_str());
    }
    TemporaryCsd(const TemporaryCsd&) = delete;
    TemporaryCsd& operator=(const TemporaryCsd&) = delete;
};

}  // namespace

// An exit status of 0 is not enough: a single collected error line, or a nonzero closing count,
// also means rejection.
bool CsoundReport::Accepted() const {
    return exitStatus == 0 && errors.empty() && performanceErrors == 0;
}

std::vector<std::string> CsoundReport::ErrorsOf(int instrument) const {
    return Select(errors, [&](const ReportLine& l) { return NamesInstrument(l.text, instrument); });
}

std::vector<std::string> CsoundReport::WarningsOf(int instrument) const {
    return Select(warnings,
                  [&](const ReportLine& l) { return NamesInstrument(l.text, instrument); });
}

std::vector<std::string> CsoundReport::ErrorsIn(int section) const {
    return Select(errors, [&](const ReportLine& l) { return l.section == section; });
}

std::vector<std::string> CsoundReport::WarningsIn(int section) const {
    return Select(warnings, [&](const ReportLine& l) { return l.section == section; });
}

std::vector<std::string> CsoundReport::LinesIn(int section) const {
    return Select(lines, [&](const ReportLine& l) { return l.section == section; });
}

CsoundReport ParseCsoundOutput(int exitStatus, std::string output) {
    static const std::regex sectionLine(R"(^SECTION (\d+):)");
    static const std::regex beatLine(R"(^\s*B\s*[-0-9.]+\s*\.\.\s*[-0-9.]+\s*T\s*([-0-9.]+))");
    static const std::regex peakLine(R"(^end of section (\d+)\s+sect peak amps:(.*)$)");
    static const std::regex closingCount(R"(^(\d+) errors? in performance\s*$)");

    CsoundReport report;
    report.exitStatus = exitStatus;
    // Lines before the first SECTION heading are filed under section 0.
    int section = 0;
    bool scoreEnded = false;
    for (std::string_view view : TextLines(output)) {
        const std::string line(view);
        std::smatch match;
        const bool opensSection = std::regex_search(line, match, sectionLine);
        if (opensSection) section = std::stoi(match[1]);
        report.lines.push_back({section, line});
        if (opensSection) {
            // Section n is stored at index n - 1, so section 2 needs two entries before its beat
            // and peak lines can be recorded.
            report.sectionEnds.resize(static_cast<std::size_t>(section));
            report.sectionPeaks.resize(static_cast<std::size_t>(section));
            continue;
        }
        if (line.starts_with("end of score.")) scoreEnded = true;
        // Tested before the error check because "0 errors in performance" contains the word
        // "error" and would otherwise be collected as one. A count that appears before the end of
        // the score is skipped without being stored.
        if (std::regex_search(line, match, closingCount)) {
            if (scoreEnded) report.performanceErrors = std::stoi(match[1]);
            continue;
        }
        // Later beat lines overwrite earlier ones, which leaves the T value of the section's last
        // beat line. The test for section > 0 keeps section - 1 from wrapping around.
        if (std::regex_search(line, match, beatLine) && section > 0) {
            report.sectionEnds[static_cast<std::size_t>(section - 1)] = ReadNumber(match.str(1));
            continue;
        }
        if (std::regex_search(line, match, peakLine)) {
            std::size_t index = static_cast<std::size_t>(std::stoi(match[1]) - 1);
            // The number comes from the line itself, not from the section being tracked, so it may
            // exceed the sections opened; a 0 wraps to a huge index and is rejected here too.
            if (index < report.sectionPeaks.size()) {
                std::optional<double> peak;
                // Kept in a named string because the words below are views into it.
                const std::string amplitudes = match.str(2);
                for (std::string_view word : Words(amplitudes)) {
                    std::optional<double> amplitude = ReadNumber(word);
                    // Keeps the largest amplitude of the line and passes over words that are not
                    // numbers; "812.5 640.0" gives 812.5.
                    if (amplitude && (!peak || *amplitude > *peak)) peak = amplitude;
                }
                report.sectionPeaks[index] = peak;
            }
            continue;
        }
        std::vector<std::string_view> words = Words(line);
        if (!words.empty() && words.front() == kNoteMarker) {
            // An unreadable field becomes NaN instead of being dropped, so that fields[0] stays p1
            // and later fields keep their places.
            PerformedNote note{section, {}};
            for (std::size_t i = 1; i < words.size(); ++i)
                note.fields.push_back(ReadNumber(words[i]).value_or(std::nan("")));
            report.notes.push_back(std::move(note));
            continue;
        }
        if (words.size() == 3 && words.front() == kTableMarker) {
            report.tables.push_back({section, static_cast<int>(ReadNumber(words[1]).value_or(-1)),
                                     static_cast<int>(ReadNumber(words[2]).value_or(-1))});
            continue;
        }
        // Warnings are tested first, so a WARNING line that also mentions an error is counted
        // once, as a warning.
        if (line.starts_with("WARNING"))
            report.warnings.push_back({section, line});
        else if (MentionsError(line))
            report.errors.push_back({section, line});
    }
    // Moved only after the loop, whose views refer to this text.
    report.output = std::move(output);
    return report;
}

CsoundReport RunCsound(std::string_view csd) {
    TemporaryCsd file(csd);
    // The status -1 makes Accepted() false, so a failed write cannot pass for a successful run.
    if (file.path.empty()) return ParseCsoundOutput(-1, "could not write a temporary .csd file");
    // Colour codes are switched off because the parser matches words such as SECTION and WARNING
    // at the very start of a line.
    CsoundExit exit = LaunchCsound({"-n", "-d", "-+msg_color=0", file.path});
    return ParseCsoundOutput(exit.exitStatus, std::move(exit.output));
}

std::vector<CsoundReport> RunCsoundAll(const std::vector<std::string>& csds) {
    // hardware_concurrency may return 0 when the number is unknown; the minimum of 2 also keeps
    // the outer loop advancing.
    const std::size_t width = std::max(2u, std::thread::hardware_concurrency());
    std::vector<CsoundReport> reports(csds.size());
    for (std::size_t first = 0; first < csds.size(); first += width) {
        std::vector<std::future<CsoundReport>> running;
        for (std::size_t i = first; i < std::min(csds.size(), first + width); ++i)
            running.push_back(
                std::async(std::launch::async, [&csds, i] { return RunCsound(csds[i]); }));
        // Waits for the whole batch before the next one starts and stores each report at its
        // document's index, whichever run ends first. With a width of 4, ten documents run as 4, 4
        // and 2.
        for (std::size_t i = 0; i < running.size(); ++i) reports[first + i] = running[i].get();
    }
    return reports;
}

}  // namespace tivarno::testing
