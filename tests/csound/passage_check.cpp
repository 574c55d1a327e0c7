// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csound/passage_check.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric_text.hpp"
#include "tests/csound/text_lines.hpp"

namespace tivarno::testing {

namespace {

// Reads the numbers out of a passage's text and holds Csound's report for one section against
// them. ReadPassage gathers the note fields and the closing time into a PassageFacts, which the
// checks then take as their expected side. PerformedAsWritten rejects any error or warning first,
// then calls NotesAsWritten, then EndAsWritten, and returns the first failure it meets.
// NotesAsWritten also stands alone, for sections where Csound reports no end time.
constexpr std::string_view kEndHead = ";l'ultimo suono temina a ";
constexpr std::string_view kEndTail = " secondi.";

// Fields of an "i" line: the text after "i" split at runs of blanks.
std::vector<double> NoteFields(std::string_view line) {
    std::vector<double> fields;
    // Drops the "i" itself, so the line must not be empty; ReadPassage checks that before calling.
    // "i1  0  0.5" gives 1, 0, 0.5.
    line.remove_prefix(1);
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Blanks at the end of the line leave i equal to start and add no field. A field that
        // cannot be read keeps its place as NaN, which SameField matches with nothing, so later
        // fields do not shift.
        if (i > start)
            fields.push_back(ParseValue(line.substr(start, i - start)).value_or(std::nan("")));
    }
    return fields;
}

// Csound prints p-fields with six decimals.
bool SameField(double performed, double written) {
    // Half a unit of the sixth decimal, plus a relative part for large values: 0.1234567 printed
    // as 0.123457 differs by 3e-7 and passes.
    return std::fabs(performed - written) <= 5e-7 + 1e-9 * std::fabs(written);
}

std::string Show(const std::vector<double>& fields) {
    std::string text;
    for (double field : fields) text += (text.empty() ? "" : " ") + FormatDouble(field);
    return text;
}

// The section's end against the closing comment, within the 3 decimals Csound prints.
::testing::AssertionResult EndAsWritten(const CsoundReport& report, int section,
                                        const PassageFacts& passage) {
    if (!passage.end) return ::testing::AssertionFailure() << "the passage has no end comment";
    // Sections count from 1. A section of 0 wraps to a huge index, which the bounds test below
    // turns into a failure.
    std::size_t index = static_cast<std::size_t>(section - 1);
    if (index >= report.sectionEnds.size() || !report.sectionEnds[index])
        return ::testing::AssertionFailure() << "Csound reported no time for section " << section;
    double reached = *report.sectionEnds[index];
    // Half a unit of the third decimal, with 1e-9 for floating-point noise: 1.234 reached against
    // 1.2344 written passes, against 1.236 it fails.
    if (std::fabs(reached - *passage.end) > 0.0005 + 1e-9)
        return ::testing::AssertionFailure()
               << "Csound's last note ends at " << FormatDouble(reached) << ", the comment says "
               << FormatDouble(*passage.end);
    return ::testing::AssertionSuccess();
}

}  // namespace

PassageFacts ReadPassage(std::string_view passage) {
    PassageFacts facts;
    for (std::string_view line : TextLines(passage)) {
        if (!line.empty() && line.front() == 'i') facts.notes.push_back(NoteFields(line));
        if (line.starts_with(kEndHead) && line.ends_with(kEndTail)) {
            line.remove_prefix(kEndHead.size());
            line.remove_suffix(kEndTail.size());
            // If several lines match, the last one decides. A time that cannot be read leaves end
            // empty, which EndAsWritten reports as a missing comment.
            facts.end = ParseValue(line);
        }
    }
    return facts;
}

::testing::AssertionResult PerformedAsWritten(const CsoundReport& report, int section,
                                              const PassageFacts& passage) {
    std::vector<std::string> complaints = report.ErrorsIn(section);
    std::vector<std::string> warnings = report.WarningsIn(section);
    complaints.insert(complaints.end(), warnings.begin(), warnings.end());
    if (!complaints.empty()) {
        auto failure = ::testing::AssertionFailure() << "Csound complained in section " << section;
        for (const std::string& line : complaints) failure << "\n  " << line;
        return failure;
    }

    ::testing::AssertionResult notes = NotesAsWritten(report, section, passage);
    if (!notes) return notes;
    return EndAsWritten(report, section, passage);
}

::testing::AssertionResult NotesAsWritten(const CsoundReport& report, int section,
                                          const PassageFacts& passage) {
    std::vector<std::vector<double>> performed;
    for (const PerformedNote& note : report.notes)
        if (note.section == section) performed.push_back(note.fields);
    if (performed.size() != passage.notes.size())
        return ::testing::AssertionFailure()
               << "Csound performed " << performed.size() << " notes in section " << section
               << ", written " << passage.notes.size();

    // A copy, because the caller's facts must keep the written order.
    std::vector<std::vector<double>> written = passage.notes;
    std::sort(performed.begin(), performed.end());
    std::sort(written.begin(), written.end());
    for (std::size_t k = 0; k < written.size(); ++k) {
        // The sizes are compared first because std::equal takes its length from the performed note
        // alone and would read past a shorter written one.
        bool same =
            performed[k].size() == written[k].size() &&
            std::equal(performed[k].begin(), performed[k].end(), written[k].begin(), SameField);
        if (!same)
            return ::testing::AssertionFailure()
                   << "Csound performed the note «" << Show(performed[k]) << "» where «"
                   << Show(written[k]) << "» was written";
    }

    return ::testing::AssertionSuccess();
}

}  // namespace tivarno::testing
