// SPDX-License-Identifier: GPL-3.0-or-later
// The output texts the window scenarios expect, run by Csound: what the windows are tested to
// show must be what Csound accepts, or be refused only in the ways recorded for texts the
// program writes on purpose.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <variant>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "core/numeric_text.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/text_lines.hpp"
#include "tests/support/case_table.hpp"
#include "tools/scenario/scenario_file.hpp"

namespace tivarno::testing {
namespace {

using tivarno::testing::PrintTo;

// The error and warning lines Csound prints for the texts recorded as refused on purpose:
// empty staccato durations, expseg through or across zero, notes that start before the table
// exists, a division by zero and a note short of a field.
const std::vector<std::regex>& KnownComplaints() {
    // Static, so the expressions are compiled once and shared by every call. Each is anchored at
    // both ends, so a known message with extra text around it does not match. Numbers that vary
    // with the text are left open, such as the ival index, but the missing table must be number 1.
    static const std::vector<std::regex> known{
        std::regex(R"re(^error: syntax error, unexpected '\)'  \(token "\)"\)$)re"),
        std::regex(R"re(^Parsing failed due to \d+ syntax errors!$)re"),
        std::regex(R"re(^INIT ERROR in instr \d+ \(opcode expseg\) line \d+: ival\d+ )re"
                   R"re((is zero|sign conflict)$)re"),
        std::regex(R"re(^INIT ERROR in instr \d+ \(opcode oscili\.a\) line \d+: )re"
                   R"re(Invalid ftable no\. 1\.000000$)re"),
        std::regex(R"re(^\s*B\s+[-0-9.]+ - note deleted\.\s+i\d+ had \d+ init errors$)re"),
        std::regex(R"re(^WARNING: Division by zero$)re"),
        std::regex(R"re(^WARNING: instr \d+ uses \d+ p-fields but is given \d+$)re"),
    };
    return known;
}

bool Known(const std::string& line) {
    // One matching pattern is enough. The search covers the whole line because of the anchors in
    // the patterns.
    return std::any_of(KnownComplaints().begin(), KnownComplaints().end(),
                       [&](const std::regex& known) { return std::regex_search(line, known); });
}

// Keeps a text together with its origin, so a failure in a Csound run can be traced back to the
// scenario step that expects it.
struct ScenarioText {
    std::string where;  // file:line
    std::string text;
};

bool IsOutputBox(const scenario::ControlName& control) {
    // Only the control's name is compared, not its window, so Form1.TbOut and Envelope.TbOut both
    // count.
    return control.name == "TbOut" || control.name == "TbOutTable";
}

// The texts a scenario expects of an output box (Form1.TbOut, Envelope.TbOut, TbOutTable), read
// by the scenario runner's parser, each with its place "file:line". A file the runner would
// refuse fails the test.
std::vector<ScenarioText> OutputTexts(const std::string& file, const QByteArray& content) {
    const auto parsed = scenario::ParseScenario(content);
    if (!parsed) {
        const auto& error = parsed.failure();
        // A non-fatal failure, so the test fails but the remaining files are still read. The empty
        // result adds nothing to run.
        ADD_FAILURE() << file << ":" << error.line
                      << ": the scenario runner refuses this file: " << error.message.toStdString();
        return {};
    }
    std::vector<ScenarioText> texts;
    // Only expect steps count; a step that sets an output box says nothing about what the program
    // writes.
    for (const scenario::Step& step : *parsed)
        if (step.action == scenario::Action::Expect && IsOutputBox(step.control))
            texts.push_back({file + ":" + std::to_string(step.line), step.text.toStdString()});
    return texts;
}

// Every text the scenarios expect of an output box, once per distinct text, with the first
// place that expects it.
std::vector<ScenarioText> ExpectedOutputs() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TIVARNO_SCENARIOS))
        if (entry.path().extension() == ".scn") files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the first place reported for a
    // repeated text the same on every run.
    std::sort(files.begin(), files.end());

    std::vector<ScenarioText> texts;
    for (const std::filesystem::path& file : files) {
        // Binary mode hands the parser the file's line ends untouched.
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string whole = content.str();
        for (ScenarioText& found :
             OutputTexts(file.filename().string(), QByteArray::fromStdString(whole))) {
            // Compares the text alone, so a text expected in several scenarios costs one Csound
            // run and keeps the place found first.
            const bool seen = std::any_of(texts.begin(), texts.end(), [&](const ScenarioText& t) {
                return t.text == found.text;
            });
            if (!seen) texts.push_back(std::move(found));
        }
    }
    return texts;
}

// Decides how Prepare wraps a text into a playable document and which checks the test makes on the
// report.
enum class Kind { Passage, Table, Envelope };

// A table is recognised by how the whole text starts, the other kinds by the first line that fits.
// A text that fits none gives no kind, and the test leaves it out.
std::optional<Kind> KindOf(const std::string& text) {
    if (text.starts_with("f  ")) return Kind::Table;
    for (std::string_view line : TextLines(text)) {
        if (line.starts_with("i")) return Kind::Passage;
        if (line.find("  linseg  ") != std::string_view::npos ||
            line.find("  expseg  ") != std::string_view::npos)
            return Kind::Envelope;
    }
    return std::nullopt;
}

// The two numbers after "f": the table number and the size.
std::pair<int, int> TableNumberAndSize(const std::string& statement) {
    std::vector<std::string> words;
    std::istringstream in(statement);
    // Five words are enough: "f  1  0  1024  10  1" gives f, 1, 0, 1024, 10, so words[1] is the
    // number and words[3] the size. The start time between them is skipped.
    for (std::string word; in >> word && words.size() < 5;) words.push_back(word);
    // A short statement gives table 0, which Prepare and the test treat as having no table to
    // check.
    if (words.size() < 4) return {0, 0};
    return {static_cast<int>(ParseValue(words[1]).value_or(0)),
            static_cast<int>(ParseValue(words[3]).value_or(0))};
}

// A text with the document built around it. Table and size are filled for the Table kind only and
// stay 0 for the others.
struct Prepared {
    ScenarioText source;
    Kind kind;
    std::string csd;
    int table = 0;
    int size = 0;
};

Prepared Prepare(const ScenarioText& source, Kind kind) {
    Prepared prepared{source, kind, {}};
    // GEN 10 with a single partial: one sine cycle in table 1, for texts that do not make that
    // table themselves.
    const std::string sine = "f  1  0  1024  10  1";
    InstrumentPlan plan;
    switch (kind) {
        case Kind::Passage: {
            const PassageFacts facts = ReadPassage(source.text);
            // The instrument takes its number from p1 of the first note, so a passage starting
            // with "i3" gets instrument 3. Without notes it is 1.
            plan.number = facts.notes.empty() ? 1 : static_cast<int>(facts.notes[0][0]);
            plan.lastPField = PFieldCount(source.text).value_or(6);
            // The passage brings its own "i" lines, so no note is added, unlike in the other two
            // cases.
            prepared.csd = CsdText({InstrumentText(plan)}, sine + "\r\n" + source.text);
            break;
        }
        case Kind::Table: {
            std::tie(prepared.table, prepared.size) = TableNumberAndSize(source.text);
            // A number that is missing or not positive falls back to table 1 and is not announced,
            // and the test then skips the length check.
            plan.table = prepared.table > 0 ? prepared.table : 1;
            plan.announceTable = prepared.table > 0;
            // Table 1 is the sine unless the statement itself makes table 1.
            const std::string tables =
                prepared.table == 1 ? source.text : sine + "\r\n" + source.text;
            // The statement plays nothing by itself, so a short note is added to make the
            // instrument run.
            prepared.csd =
                CsdText({InstrumentText(plan)}, tables + "\r\ni1  0  0.05  5000  640  0.5");
            break;
        }
        case Kind::Envelope: {
            plan.envelope = source.text;
            // In the added note p4 is 5000 and p5 is 640. An envelope that mentions p5 as an
            // argument is therefore used as the frequency, any other as the amplitude.
            plan.use = source.text.find("  p5,") != std::string::npos ? EnvelopeUse::Frequency
                                                                      : EnvelopeUse::Amplitude;
            prepared.csd = CsdText({InstrumentText(plan)}, sine + "\r\ni1  0  0.5  5000  640  0.5");
            break;
        }
    }
    return prepared;
}

TEST(CsoundScenarioOutput, EveryExpectedOutputIsAcceptedOrRefusedAsRecorded) {
    std::vector<Prepared> prepared;
    for (const ScenarioText& text : ExpectedOutputs())
        if (std::optional<Kind> kind = KindOf(text.text)) prepared.push_back(Prepare(text, *kind));
    // Without this, an empty scenario folder or a change in KindOf would let the test pass with
    // nothing checked.
    ASSERT_FALSE(prepared.empty()) << "no scenario expects an output text in " TIVARNO_SCENARIOS;

    std::vector<std::string> csds;
    for (const Prepared& p : prepared) csds.push_back(p.csd);
    // The documents are built in the order of prepared, so index i below pairs each report with
    // its source.
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Prepared& p = prepared[i];
        SCOPED_TRACE(p.source.where);
        const CsoundReport& report = reports[i];
        // A run that ended with status -1 might list no errors at all, and the two loops below
        // would then pass without looking at anything.
        EXPECT_TRUE(report.exitStatus != -1 && report.performanceErrors) << report.output;
        for (const ReportLine& line : report.errors)
            EXPECT_TRUE(Known(line.text)) << "unrecorded refusal: " << line.text << "\n"
                                          << p.source.text;
        for (const ReportLine& line : report.warnings)
            EXPECT_TRUE(Known(line.text)) << "unrecorded warning: " << line.text << "\n"
                                          << p.source.text;
        // A recorded complaint may delete notes or change their fields, so the notes are compared
        // only when Csound had nothing to say.
        const bool clean = report.Accepted() && report.warnings.empty();
        if (p.kind == Kind::Passage && clean) {
            const PassageFacts facts = ReadPassage(p.source.text);
            EXPECT_TRUE(NotesAsWritten(report, 1, facts)) << p.source.text;
            // Csound may report no end time, so the notes are checked on their own first. Where a
            // time exists, PerformedAsWritten adds the comparison with the closing comment.
            if (!report.sectionEnds.empty() && report.sectionEnds[0]) {
                EXPECT_TRUE(PerformedAsWritten(report, 1, facts)) << p.source.text;
            }
        }
        if (p.kind == Kind::Table && p.table > 0) {
            // Fatal, because the next line reads the first table. It ends the whole test, so later
            // reports are not examined.
            ASSERT_EQ(report.tables.size(), 1u) << report.output;
            EXPECT_EQ(report.tables[0].length, p.size) << p.source.text;
        }
        if (p.kind == Kind::Envelope && clean) {
            // Prepare wrote exactly one "i" line for an envelope.
            EXPECT_EQ(report.notes.size(), 1u) << report.output;
        }
    }
}

// What the check takes from a scenario is what the runner plays: the output boxes' expected
// texts, decoded and joined as the runner's parser does.
struct OutputTextCase {
    const char* name;
    const char* scenario;
    // The expected texts in the order of their steps, repeats included, since OutputTexts does not
    // remove them.
    std::vector<std::string> texts;
};

// No set-up of its own; it only carries the case as its parameter.
class OutputTextsOfAScenario : public ::testing::TestWithParam<OutputTextCase> {};

TEST_P(OutputTextsOfAScenario, AreTheRunnersTexts) {
    const OutputTextCase& c = GetParam();
    std::vector<std::string> texts;
    // The file name is made up: it goes only into the places, which are not compared here.
    for (const ScenarioText& found : OutputTexts("case.scn", QByteArray(c.scenario)))
        texts.push_back(found.text);
    EXPECT_EQ(texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OutputTextsOfAScenario,
    ::testing::Values(OutputTextCase{"json_text_with_escapes",
                                     "expect TbOutTable \"f  1\\r\\nper\\u00f2\"\n",
                                     {"f  1\r\nper\xc3\xb2"}},
                      OutputTextCase{"heredoc_joined_with_crlf",
                                     "expect Form1.TbOut <<END\na\n\nb\nEND\n",
                                     {"a\r\n\r\nb"}},
                      OutputTextCase{"crlf_file_reads_the_same",
                                     "expect Envelope.TbOut <<X\r\na\r\nX\r\n",
                                     {"a"}},
                      OutputTextCase{"other_controls_and_comments_left_out",
                                     "# expect TbOut \"x\"\nexpect TbP3 \"0.1\"\nset TbOut \"y\"\n"
                                     "expect CmAssegna \"Assegna\"\nexpect Envelope.TbOut \"\"\n",
                                     {""}}),
    RowName{});

TEST(OutputTextsOfARefusedScenario, FailTheTest) {
    // The macro catches the failure and passes only if there is exactly one, non-fatal and
    // containing this text. The unquoted 0.47 is what the parser refuses, and the 1 after the file
    // name is the line it reports.
    EXPECT_NONFATAL_FAILURE(OutputTexts("bad.scn", QByteArray("expect TbOut 0.47\n")),
                            "bad.scn:1: the scenario runner refuses this file");
}

}  // namespace
}  // namespace tivarno::testing
