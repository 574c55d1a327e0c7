// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csound/csd_document.hpp"

#include <cctype>

#include "tests/csound/csound_run.hpp"
#include "tests/csound/text_lines.hpp"

namespace tivarno::testing {

namespace {

// Builds small Csound documents around envelope and score texts. InstrumentText renders one plan
// and asks EnvelopeVariable which variable the oscillator must read; CsdText then joins rendered
// instruments and a score under a fixed header. PFieldCount works in the other direction and reads
// from a score how many p-fields its first note carries. The functions share no state and only
// handle text.
std::string_view FirstWord(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    std::size_t end = start;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    return line.substr(start, end - start);
}

std::string P(int field) {
    return "p" + std::to_string(field);
}

}  // namespace

std::string EnvelopeVariable(std::string_view envelope) {
    for (std::string_view line : TextLines(envelope)) {
        std::string_view word = FirstWord(line);
        if (!word.empty() && word.front() != ';') return std::string(word);
    }
    return {};
}

std::string InstrumentText(const InstrumentPlan& plan) {
    std::string amplitude = "p4", frequency = "p5";
    std::string text = "instr " + std::to_string(plan.number) + "\n";
    if (!plan.envelope.empty()) {
        // Placed before oscili because Csound runs the statements of an instrument in order, so
        // the variable is set by the time the oscillator reads it.
        text += plan.envelope + "\n";
        (plan.use == EnvelopeUse::Amplitude ? amplitude : frequency) =
            EnvelopeVariable(plan.envelope);
    }
    text +=
        "asig oscili " + amplitude + ", " + frequency + ", " + std::to_string(plan.table) + "\n";
    // With p6 = 0.25, a quarter goes left and three quarters go right; without p6 each side gets
    // half.
    if (plan.lastPField >= 6)
        text += "outs asig * p6, asig * (1 - p6)\n";
    else
        text += "outs asig * 0.5, asig * 0.5\n";
    std::string fields = "p1, p2, p3";
    // The marker must be the first word of the printed line, since ParseCsoundOutput recognises
    // notes by it.
    std::string format = std::string(kNoteMarker) + " %f %f %f";
    // Both strings grow together so that each %f has its argument: lastPField = 6 gives six of
    // each.
    for (int field = 4; field <= plan.lastPField; ++field) {
        fields += ", " + P(field);
        format += " %f";
    }
    if (plan.announceTable) {
        const std::string table = std::to_string(plan.table);
        text += "prints \"" + std::string(kTableMarker) + " %d %d\\n\", " + table + ", ftlen(" +
                table + ")\n";
    }
    text += "prints \"" + format + "\\n\", " + fields + "\n";
    text += "endin\n";
    return text;
}

std::string CsdText(const std::vector<std::string>& instruments, std::string_view score) {
    std::string text =
        "<CsoundSynthesizer>\n"
        "<CsInstruments>\n"
        "sr = 44100\n"
        "ksmps = 32\n"
        "nchnls = 2\n"
        "0dbfs = 32768\n";
    for (const std::string& instrument : instruments) text += instrument;
    text += "</CsInstruments>\n<CsScore>\n";
    text += score;
    // The leading newline keeps the closing tag on its own line even when the score does not end
    // with one.
    text += "\n</CsScore>\n</CsoundSynthesizer>\n";
    return text;
}

std::optional<int> PFieldCount(std::string_view score) {
    for (std::string_view line : TextLines(score)) {
        if (line.empty() || line.front() != 'i') continue;
        // "i1": p1 is joined to the statement letter.
        int count = 1;
        // The scan begins inside the word opened by the letter, so "i1 0 2" counts 1 for i1 and
        // one more at 0 and at 2, giving 3.
        bool inWord = true;
        for (std::size_t i = 1; i < line.size(); ++i) {
            bool space = std::isspace(static_cast<unsigned char>(line[i]));
            if (!space && !inWord) ++count;
            inWord = !space;
        }
        return count;
    }
    return std::nullopt;
}

}  // namespace tivarno::testing
