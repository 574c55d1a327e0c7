#include "tests/csound/csound_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>

#include "tests/csound/text_lines.hpp"

extern char** environ;

namespace tivarno::testing {

namespace {

std::optional<double> ReadNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end) return std::nullopt;
    return value;
}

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

// Reads the child's merged stdout and stderr to the end.
std::string Drain(int fd) {
    std::string output;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return output;
}

struct TemporaryCsd {
    std::string path;

    explicit TemporaryCsd(std::string_view text) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tivarno-csound-XXXXXX.csd").string();
        int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) return;
        std::size_t written = 0;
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
    int section = 0;
    bool scoreEnded = false;
    for (std::string_view view : TextLines(output)) {
        const std::string line(view);
        std::smatch match;
        const bool opensSection = std::regex_search(line, match, sectionLine);
        if (opensSection) section = std::stoi(match[1]);
        report.lines.push_back({section, line});
        if (opensSection) {
            report.sectionEnds.resize(static_cast<std::size_t>(section));
            report.sectionPeaks.resize(static_cast<std::size_t>(section));
            continue;
        }
        if (line.starts_with("end of score.")) scoreEnded = true;
        if (std::regex_search(line, match, closingCount)) {
            if (scoreEnded) report.performanceErrors = std::stoi(match[1]);
            continue;
        }
        if (std::regex_search(line, match, beatLine) && section > 0) {
            report.sectionEnds[static_cast<std::size_t>(section - 1)] = ReadNumber(match.str(1));
            continue;
        }
        if (std::regex_search(line, match, peakLine)) {
            std::size_t index = static_cast<std::size_t>(std::stoi(match[1]) - 1);
            if (index < report.sectionPeaks.size()) {
                std::optional<double> peak;
                const std::string amplitudes = match.str(2);
                for (std::string_view word : Words(amplitudes)) {
                    std::optional<double> amplitude = ReadNumber(word);
                    if (amplitude && (!peak || *amplitude > *peak)) peak = amplitude;
                }
                report.sectionPeaks[index] = peak;
            }
            continue;
        }
        std::vector<std::string_view> words = Words(line);
        if (!words.empty() && words.front() == kNoteMarker) {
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
        if (line.starts_with("WARNING"))
            report.warnings.push_back({section, line});
        else if (MentionsError(line))
            report.errors.push_back({section, line});
    }
    report.output = std::move(output);
    return report;
}

CsoundReport RunCsound(std::string_view csd) {
    TemporaryCsd file(csd);
    if (file.path.empty()) return ParseCsoundOutput(-1, "could not write a temporary .csd file");

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return ParseCsoundOutput(-1, "could not open a pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);

    std::string program = TIVARNO_CSOUND;
    std::string noSound = "-n", noDisplays = "-d", noColour = "-+msg_color=0";
    char* argv[] = {program.data(),  noSound.data(),   noDisplays.data(),
                    noColour.data(), file.path.data(), nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return ParseCsoundOutput(-1, program + " could not be started: " + std::strerror(spawned));
    }

    std::string output = Drain(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ParseCsoundOutput(exitStatus, std::move(output));
}

std::vector<CsoundReport> RunCsoundAll(const std::vector<std::string>& csds) {
    const std::size_t width = std::max(2u, std::thread::hardware_concurrency());
    std::vector<CsoundReport> reports(csds.size());
    for (std::size_t first = 0; first < csds.size(); first += width) {
        std::vector<std::future<CsoundReport>> running;
        for (std::size_t i = first; i < std::min(csds.size(), first + width); ++i)
            running.push_back(
                std::async(std::launch::async, [&csds, i] { return RunCsound(csds[i]); }));
        for (std::size_t i = 0; i < running.size(); ++i) reports[first + i] = running[i].get();
    }
    return reports;
}

}  // namespace tivarno::testing
