// The output texts the window scenarios expect, run by Csound: what the windows are tested to
// show must be what Csound accepts, or be refused only in the ways recorded for texts the
// program writes on purpose.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "core/numeric_text.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/text_lines.hpp"

namespace tivarno::testing {
namespace {

// The error and warning lines Csound prints for the texts recorded as refused on purpose:
// empty staccato durations, expseg through or across zero, notes that start before the table
// exists, a division by zero and a note short of a field.
const std::vector<std::regex>& KnownComplaints() {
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
    return std::any_of(KnownComplaints().begin(), KnownComplaints().end(),
                       [&](const std::regex& known) { return std::regex_search(line, known); });
}

// Decodes the JSON string literal `literal` (quotes included). Empty optional: not one.
std::optional<std::string> JsonString(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return std::nullopt;
    literal = literal.substr(1, literal.size() - 2);
    std::string text;
    auto utf8 = [&](unsigned code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\') {
            text += literal[i];
            continue;
        }
        if (++i == literal.size()) return std::nullopt;
        switch (literal[i]) {
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case 't':
                text += '\t';
                break;
            case 'b':
                text += '\b';
                break;
            case 'f':
                text += '\f';
                break;
            case 'u': {
                unsigned code = 0;
                if (i + 4 >= literal.size()) return std::nullopt;
                const char* digits = literal.data() + i + 1;
                if (std::from_chars(digits, digits + 4, code, 16).ptr != digits + 4)
                    return std::nullopt;
                utf8(code);
                i += 4;
                break;
            }
            default:
                text += literal[i];
        }
    }
    return text;
}

struct ScenarioText {
    std::string where;  // file:line
    std::string text;
};

// Every text a scenario expects of an output box (Form1.TbOut, Envelope.TbOut, TbOutTable),
// once per distinct text, with the first place that expects it.
std::vector<ScenarioText> ExpectedOutputs() {
    static const std::regex expectLine(R"(^expect (\S*TbOut\S*) (.*)$)");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TIVARNO_SCENARIOS))
        if (entry.path().extension() == ".scn") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::vector<ScenarioText> texts;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const std::string whole = content.str();
        std::vector<std::string_view> lines = TextLines(whole);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::smatch match;
            const std::string line(lines[i]);
            if (!std::regex_match(line, match, expectLine)) continue;
            const std::string where = file.filename().string() + ":" + std::to_string(i + 1);
            const std::string rest = match.str(2);
            std::optional<std::string> text;
            if (rest.starts_with("<<")) {
                const std::string end = rest.substr(2);
                std::string block;
                std::size_t k = i + 1;
                for (; k < lines.size() && lines[k] != end; ++k)
                    block += (k > i + 1 ? "\r\n" : "") + std::string(lines[k]);
                text = block;
                i = k;
            } else {
                text = JsonString(rest);
            }
            if (!text) continue;
            const bool seen = std::any_of(texts.begin(), texts.end(),
                                          [&](const ScenarioText& t) { return t.text == *text; });
            if (!seen) texts.push_back({where, *text});
        }
    }
    return texts;
}

enum class Kind { Passage, Table, Envelope };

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
    for (std::string word; in >> word && words.size() < 5;) words.push_back(word);
    if (words.size() < 4) return {0, 0};
    return {static_cast<int>(ParseValue(words[1]).value_or(0)),
            static_cast<int>(ParseValue(words[3]).value_or(0))};
}

struct Prepared {
    ScenarioText source;
    Kind kind;
    std::string csd;
    int table = 0;
    int size = 0;
};

Prepared Prepare(const ScenarioText& source, Kind kind) {
    Prepared prepared{source, kind, {}};
    const std::string sine = "f  1  0  1024  10  1";
    InstrumentPlan plan;
    switch (kind) {
        case Kind::Passage: {
            const PassageFacts facts = ReadPassage(source.text);
            plan.number = facts.notes.empty() ? 1 : static_cast<int>(facts.notes[0][0]);
            plan.lastPField = PFieldCount(source.text).value_or(6);
            prepared.csd = CsdText({InstrumentText(plan)}, sine + "\r\n" + source.text);
            break;
        }
        case Kind::Table: {
            std::tie(prepared.table, prepared.size) = TableNumberAndSize(source.text);
            plan.table = prepared.table > 0 ? prepared.table : 1;
            plan.announceTable = prepared.table > 0;
            // Table 1 is the sine unless the statement itself makes table 1.
            const std::string tables =
                prepared.table == 1 ? source.text : sine + "\r\n" + source.text;
            prepared.csd =
                CsdText({InstrumentText(plan)}, tables + "\r\ni1  0  0.05  5000  640  0.5");
            break;
        }
        case Kind::Envelope: {
            plan.envelope = source.text;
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
    ASSERT_FALSE(prepared.empty()) << "no scenario expects an output text in " TIVARNO_SCENARIOS;

    std::vector<std::string> csds;
    for (const Prepared& p : prepared) csds.push_back(p.csd);
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Prepared& p = prepared[i];
        SCOPED_TRACE(p.source.where);
        const CsoundReport& report = reports[i];
        EXPECT_TRUE(report.exitStatus != -1 && report.performanceErrors) << report.output;
        for (const ReportLine& line : report.errors)
            EXPECT_TRUE(Known(line.text)) << "unrecorded refusal: " << line.text << "\n"
                                          << p.source.text;
        for (const ReportLine& line : report.warnings)
            EXPECT_TRUE(Known(line.text)) << "unrecorded warning: " << line.text << "\n"
                                          << p.source.text;
        const bool clean = report.Accepted() && report.warnings.empty();
        if (p.kind == Kind::Passage && clean) {
            const PassageFacts facts = ReadPassage(p.source.text);
            EXPECT_TRUE(NotesAsWritten(report, 1, facts)) << p.source.text;
            if (!report.sectionEnds.empty() && report.sectionEnds[0]) {
                EXPECT_TRUE(PerformedAsWritten(report, 1, facts)) << p.source.text;
            }
        }
        if (p.kind == Kind::Table && p.table > 0) {
            ASSERT_EQ(report.tables.size(), 1u) << report.output;
            EXPECT_EQ(report.tables[0].length, p.size) << p.source.text;
        }
        if (p.kind == Kind::Envelope && clean) {
            EXPECT_EQ(report.notes.size(), 1u) << report.output;
        }
    }
}

TEST(CsoundScenarioOutput, JsonTextsAreReadAsTheScenarioRunnerReadsThem) {
    EXPECT_EQ(JsonString(R"("f  1  0")"), "f  1  0");
    EXPECT_EQ(JsonString(R"("a\r\nb")"), "a\r\nb");
    EXPECT_EQ(JsonString(R"("\"\\")"), "\"\\");
    EXPECT_EQ(JsonString(R"("per\u00f2")"), "per\xc3\xb2");
    EXPECT_EQ(JsonString(R"(no quotes)"), std::nullopt);
}

}  // namespace
}  // namespace tivarno::testing
