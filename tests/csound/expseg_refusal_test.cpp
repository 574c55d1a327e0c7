// SPDX-License-Identifier: GPL-3.0-or-later
// Every envelope line the designer can be led to write, played by Csound on the note "Ascolta"
// plays (the main window's first note): a line Csound refuses at init carries the picture's
// warning, and a line warned of as an expseg Csound refuses is refused by Csound.
#include <algorithm>

#include <gtest/gtest.h>

#include "audition/csd_composition.hpp"
#include "core/numeric_text.hpp"
#include "envelope/envelope_pattern.hpp"
#include "preview/envelope_preview.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/program_texts.hpp"

namespace tivarno::testing {
namespace {

// The clicks that lead to a pattern's stages under a number of levels: a level alone, a level and
// one of its patterns, or a pattern and then the other level.
struct ChoicePath {
    std::string name;
    std::optional<int> levels;
    const EnvelopePattern* pattern = nullptr;
    std::optional<int> levelsAfter;
};

std::vector<ChoicePath> EveryChoicePath() {
    std::vector<ChoicePath> paths{{"level_1_alone", 1, nullptr, std::nullopt},
                                  {"level_2_alone", 2, nullptr, std::nullopt}};
    auto add = [&paths](const EnvelopePattern& pattern) {
        const int levels = pattern.levelCount;
        const int other = 3 - levels;
        paths.push_back({std::string(pattern.name), levels, &pattern, std::nullopt});
        paths.push_back({std::string(pattern.name) + "_then_level_" + std::to_string(other), levels,
                         &pattern, other});
    };
    for (const EnvelopePattern& pattern : kOneLevelPatterns) add(pattern);
    for (const EnvelopePattern& pattern : kTwoLevelPatterns) add(pattern);
    return paths;
}

constexpr const char* kK1Texts[] = {"1", "0.5", "1000", "0", "-1", "-50"};
constexpr const char* kOpcodeNames[] = {"linseg", "expseg"};
constexpr const char* kTargetNames[] = {"amplitude", "frequency"};
constexpr const char* kOperationNames[] = {"multiply", "add"};

struct LineCase {
    std::string name;
    std::string text;
    EnvelopeUse use;
};

// Every line of every choice path with both opcodes, targets and operations and each K1; the
// choices for which the designer writes a message instead of a line are left out.
std::vector<LineCase> EveryLine() {
    std::vector<LineCase> cases;
    for (const ChoicePath& path : EveryChoicePath()) {
        for (int opcode = 0; opcode < 2; ++opcode) {
            for (int target = 0; target < 2; ++target) {
                for (int operation = 0; operation < 2; ++operation) {
                    for (const char* k1 : kK1Texts) {
                        EnvelopeChoices choices;
                        choices.opcode = static_cast<EnvelopeOpcode>(opcode);
                        choices.target = static_cast<EnvelopeTarget>(target);
                        choices.operation = static_cast<EnvelopeOperation>(operation);
                        choices.k1Text = k1;
                        const std::optional<std::string> text = CompileEnvelopeLine(
                            path.levels, path.pattern, choices, path.levelsAfter);
                        if (!text || text->find("seg  ") == std::string::npos) continue;
                        cases.push_back(
                            {path.name + "_" + kOpcodeNames[opcode] + "_" + kTargetNames[target] +
                                 "_" + kOperationNames[operation] + "_k1_" + k1,
                             *text, target == 0 ? EnvelopeUse::Amplitude : EnvelopeUse::Frequency});
                    }
                }
            }
        }
    }
    return cases;
}

constexpr std::size_t kCasesPerRun = 60;

TEST(CsoundExpsegRefusal, EveryLineRendersOrCarriesTheWarning) {
    const std::vector<LineCase> cases = EveryLine();
    // Both kinds must be there, or the table proves nothing.
    ASSERT_GT(cases.size(), 600u);
    const Result<NoteFields> first = FirstNoteFields(FirstNote{});
    ASSERT_TRUE(first);
    const std::vector<NoteFields> notes{*first};
    const std::string note = "  0  " + FormatDouble(first->p[2]) + "  " +
                             FormatDouble(first->p[3]) + "  " + FormatDouble(first->p[4]) + "  0.5";

    std::vector<std::string> csds;
    const std::string table = ReadFixture("table_two_segments.txt");
    for (std::size_t from = 0; from < cases.size(); from += kCasesPerRun) {
        std::vector<std::string> instruments;
        std::string score = table;
        for (std::size_t i = from; i < std::min(cases.size(), from + kCasesPerRun); ++i) {
            InstrumentPlan plan;
            plan.number = static_cast<int>(i - from + 1);
            plan.envelope = cases[i].text;
            plan.use = cases[i].use;
            instruments.push_back(InstrumentText(plan));
            score += "\r\ni" + std::to_string(plan.number) + note + "\r\ns";
        }
        csds.push_back(CsdText(instruments, score));
    }
    const std::vector<CsoundReport> reports = RunCsoundAll(csds);

    std::size_t refused = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CsoundReport& report = reports[i / kCasesPerRun];
        const int section = static_cast<int>(i % kCasesPerRun + 1);
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::string> errors = report.ErrorsIn(section);
        const bool expsegError = std::any_of(errors.begin(), errors.end(), [](const auto& e) {
            return e.find("(opcode expseg)") != std::string::npos;
        });
        const std::optional<ExpsegRefusal> warning = FindExpsegRefusal(cases[i].text, notes);
        EXPECT_TRUE(errors.empty() || warning) << cases[i].text << "\n" << errors.front();
        EXPECT_EQ(expsegError, warning.has_value()) << cases[i].text;
        if (warning) {
            ++refused;
            EXPECT_EQ(warning->note, 0u);
            EXPECT_TRUE(warning->message.starts_with(
                "Csound rifiuterà questo expseg sulla nota 1 (p3 = 0.1, p4 = 5000, p5 = 640): "))
                << warning->message;
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, cases.size());
}

}  // namespace
}  // namespace tivarno::testing
