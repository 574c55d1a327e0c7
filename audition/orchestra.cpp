// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/orchestra.hpp"

#include <cmath>

#include "core/numeric_text.hpp"
#include "preview/csound_text.hpp"

namespace tivarno {
namespace {

// Line breaks are not in the set: the callers trim text that Lines has already cut.
constexpr std::string_view kBlanks = " \t";

// Returns a view into `text`, so the text must outlive the result. Text made of blanks alone gives
// an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// `text` with Csound's comments blanked out, line breaks kept, so that a line reads as Csound
// reads it; a ";" or "//" inside a string is text.
std::string WithoutComments(std::string_view text) {
    std::string kept(text);
    // String state is followed so that a ";" in quotes stays text. It is reset at each line break,
    // so an unclosed quote cannot hide the comments of the lines after it.
    bool inString = false;
    for (std::size_t at = 0; at < kept.size(); ++at) {
        const char c = kept[at];
        if (c == '\n') inString = false;
        if (c == '"') inString = !inString;
        if (inString) continue;
        std::size_t end = at;
        if (c == ';' || (c == '/' && at + 1 < kept.size() && kept[at + 1] == '/')) {
            end = kept.find('\n', at);
        } else if (c == '/' && at + 1 < kept.size() && kept[at + 1] == '*') {
            end = kept.find("*/", at + 2);
            if (end != kept.npos) end += 2;
        } else {
            continue;
        }
        if (end == kept.npos) end = kept.size();
        // Characters are replaced one for one and line breaks stay, so a statement after a
        // multi-line comment keeps its own line.
        for (std::size_t k = at; k < end; ++k) {
            if (kept[k] != '\n') kept[k] = ' ';
        }
        // The loop's own increment then lands on `end`, the first character after the comment; a
        // quote inside the comment is therefore never seen as opening a string.
        at = end - 1;
    }
    return kept;
}

// The views point into `text`, so callers keep the stripped text in a named variable while they
// loop. A "\r\n" yields an extra empty line between the two characters, which is harmless because
// the readers skip empty lines; it does make the index unusable as a line number.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == text.npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The first word of a line and what follows it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    const std::size_t end = trimmed.find_first_of(" \t,");
    if (end == trimmed.npos) return {trimmed, {}};
    return {trimmed.substr(0, end), trimmed.substr(end)};
}

// A plain number as the header writes it ("48000", "1", "32768.0"); none for an expression.
std::optional<double> PlainNumber(std::string_view text) {
    // Letters other than e and E, operators such as "*" and "/", and macros are turned away here.
    // What passes may still be no number, such as "e", so the text is also read as a Csound number
    // before it is converted.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != text.npos) return {};
    if (!ReadCsoundNumber(text)) return {};
    return ParseValue(text);
}

// Calls `visit` for each number on each "instr" line, in order. "instr 1, Foo, 3" visits 1 and 3:
// the list is split at the commas and a name is skipped because PlainNumber gives nothing for it.
template <typename Visit>
void ForEachInstrumentNumber(std::string_view instruments, Visit visit) {
    const std::string text = WithoutComments(instruments);
    for (std::string_view line : Lines(text)) {
        auto [word, rest] = FirstWord(line);
        if (word != "instr") continue;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view name = Trimmed(rest.substr(0, comma));
            if (const std::optional<double> number = PlainNumber(name)) visit(*number);
            if (comma == rest.npos) break;
            rest = rest.substr(comma + 1);
        }
    }
}

}  // namespace

// A missing opening or closing tag gives no value, whereas a section with nothing in it gives an
// empty string; callers can tell the two apart. The tags are matched exactly, case included.
std::optional<std::string> CsdInstruments(std::string_view csd) {
    constexpr std::string_view kOpen = "<CsInstruments>";
    constexpr std::string_view kClose = "</CsInstruments>";
    const std::size_t open = csd.find(kOpen);
    if (open == csd.npos) return std::nullopt;
    std::size_t start = open + kOpen.size();
    // The section begins on the line after its tag, as it was written.
    if (csd.substr(start, 2) == "\r\n") {
        start += 2;
    } else if (start < csd.size() && csd[start] == '\n') {
        ++start;
    }
    const std::size_t close = csd.find(kClose, start);
    if (close == csd.npos) return std::nullopt;
    return std::string(csd.substr(start, close - start));
}

std::optional<std::string> OrchestraInstruments(std::string_view fileName,
                                                std::string_view fileText) {
    const std::size_t dot = fileName.rfind('.');
    std::string extension(dot == fileName.npos ? std::string_view() : fileName.substr(dot + 1));
    // Lowercases ASCII letters without consulting the locale, so "Mio.CSD" is read as a .csd. A
    // name without a dot has an empty extension and its text is taken whole.
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "csd") return CsdInstruments(fileText);
    return std::string(fileText);
}

OrchestraHeader ReadOrchestraHeader(std::string_view instruments) {
    OrchestraHeader header;
    const std::string text = WithoutComments(instruments);
    bool inside = false;
    for (std::string_view line : Lines(text)) {
        const std::string_view word = FirstWord(line).first;
        // Assignments between "instr" and "endin", or "opcode" and "endop", are local to that body
        // and must not be taken for header statements.
        if (word == "instr" || word == "opcode") inside = true;
        if (word == "endin" || word == "endop") inside = false;
        if (inside) continue;
        const std::size_t equals = line.find('=');
        if (equals == line.npos) continue;
        const std::string_view name = Trimmed(line.substr(0, equals));
        // A value that is not a plain number replaces the default with "unknown": "sr = 48000"
        // gives 48000, "sr = 2 * 24000" gives nothing, and no statement leaves 44100. When a name
        // is assigned more than once, the last one counts.
        const std::optional<double> value = PlainNumber(Trimmed(line.substr(equals + 1)));
        if (name == "sr") header.sampleRate = value;
        if (name == "nchnls") header.channels = value;
        if (name == "0dbfs") header.fullScale = value;
    }
    return header;
}

bool DefinesInstrument(std::string_view instruments, double number) {
    bool found = false;
    ForEachInstrumentNumber(instruments, [&](double defined) {
        // Whole parts are compared, because in a score the fraction marks one instance of an
        // instrument: a note for 1.2 is played by "instr 1".
        found = found || std::trunc(defined) == std::trunc(number);
    });
    return found;
}

std::vector<std::string> IncludedFiles(std::string_view instruments) {
    constexpr std::string_view kInclude = "#include";
    std::vector<std::string> files;
    const std::string text = WithoutComments(instruments);
    for (std::string_view line : Lines(text)) {
        std::string_view rest = Trimmed(line);
        if (!rest.starts_with(kInclude)) continue;
        rest = rest.substr(kInclude.size());
        // "#includestr" and the like are other directives.
        if (rest.empty() || !(rest[0] == ' ' || rest[0] == '\t' || rest[0] == '"' ||
                              rest[0] == '|' || rest[0] == '\'')) {
            continue;
        }
        // The first character after the blanks is taken as the delimiter and the name runs to its
        // next occurrence: both "a.inc" in quotes and |a.inc| between bars give a.inc. Lines
        // without a closing delimiter are skipped.
        rest = Trimmed(rest);
        if (rest.size() < 2) continue;
        const std::size_t close = rest.find(rest[0], 1);
        if (close == rest.npos) continue;
        files.emplace_back(rest.substr(1, close - 1));
    }
    return files;
}

bool IncludesRelativeFiles(std::string_view instruments) {
    for (const std::string& file : IncludedFiles(instruments)) {
        // A leading "/" marks an absolute path; anything else depends on the folder the renderer
        // runs in.
        if (!file.starts_with('/')) return true;
    }
    return false;
}

}  // namespace tivarno
