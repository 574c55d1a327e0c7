// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/csound_messages.hpp"

#include <algorithm>
#include <cctype>

namespace tivarno {
namespace {

// Words of Csound's that tell a fault (its messages with the language fixed to C).
constexpr std::string_view kFaultWords[] = {"error",     "illegal",    "invalid",
                                            "cannot",    "failure",    "failed",
                                            "not found", "unexpected", "no legal"};

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == line.npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace

std::string FirstErrorLine(std::string_view messages) {
    std::size_t at = 0;
    while (at < messages.size()) {
        // Either character ends a line, so CR LF yields an extra empty line between the two. It
        // matches no fault word and is passed over.
        std::size_t end = messages.find_first_of("\r\n", at);
        if (end == messages.npos) end = messages.size();
        const std::string_view line = Trimmed(messages.substr(at, end - at));
        // The lower-case copy serves only the comparison, whose words are all lower case. The line
        // returned keeps its own capitals.
        const std::string lower = Lower(line);
        // "WARNING: Internal error in print_input_backtrace()" tells of Csound, not of the text.
        const bool backtrace = lower.find("print_input_backtrace") != lower.npos;
        // Words match anywhere in the line, so "Illegal" and "INVALID" both count. A backtrace
        // line is skipped and the search goes on.
        if (!backtrace &&
            std::any_of(std::begin(kFaultWords), std::end(kFaultWords),
                        [&](std::string_view word) { return lower.find(word) != lower.npos; })) {
            return std::string(line);
        }
        at = end + 1;
    }
    return {};
}

// Only LF ends the first line here. "a\nb" gives "b", and a text without LF gives an empty view.
// The result points into the caller's text and must not outlive it.
std::string_view AfterFirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end == text.npos ? std::string_view() : text.substr(end + 1);
}

}  // namespace tivarno
