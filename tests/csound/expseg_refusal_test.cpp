// SPDX-License-Identifier: GPL-3.0-or-later
// Every envelope line the designer can be led to write (either section), played by Csound on the
// note "Ascolta" plays (the main window's first note): a line Csound refuses at init carries the
// picture's warning, and a line warned of as an expseg Csound refuses is refused by Csound.
#include <algorithm>

#include <gtest/gtest.h>

#include "audition/csd_composition.hpp"
#include "core/numeric_text.hpp"
#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_design.hpp"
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
    // The staccato section, each list chosen or left unchosen, on the amplitude (it writes a
    // message for the frequency).
    auto entry = [](std::optional<int> position, auto entries) {
        return position ? std::string(entries[static_cast<std::size_t>(*position)].entry)
                        : std::string("none");
    };
    for (int attack = -1; attack < static_cast<int>(kAttackEntries.size()); ++attack) {
        for (int decay = -1; decay < static_cast<int>(kDecayEntries.size()); ++decay) {
            for (int pause = -1; pause < static_cast<int>(kPauseEntries.size()); ++pause) {
                const auto chosen = [](int position) {
                    return position < 0 ? std::nullopt : std::optional<int>(position);
                };
                for (int opcode = 0; opcode < 2; ++opcode) {
                    for (int operation = 0; operation < 2; ++operation) {
                        for (const char* k1 : kK1Texts) {
                            EnvelopeChoices choices;
                            choices.opcode = static_cast<EnvelopeOpcode>(opcode);
                            choices.operation = static_cast<EnvelopeOperation>(operation);
                            choices.k1Text = k1;
                            const std::optional<std::string> text = CompileStaccatoLine(
                                chosen(attack), chosen(decay), chosen(pause), choices);
                            if (!text) continue;
                            cases.push_back({"staccato_" + entry(chosen(attack), kAttackEntries) +
                                                 "_" + entry(chosen(decay), kDecayEntries) + "_" +
                                                 entry(chosen(pause), kPauseEntries) + "_" +
                                                 kOpcodeNames[opcode] + "_" +
                                                 kOperationNames[operation] + "_k1_" + k1,
                                             *text, EnvelopeUse::Amplitude});
                        }
                    }
                }
            }
        }
    }
    return cases;
}

constexpr std::size_t kCasesPerRun = 60;

// Whether the picture finds an argument Csound cannot compile: such a line stops the whole
// orchestra, so it is run alone.
bool Compiles(const LineCase& c, const NoteFields& note) {
    const Preview<EnvelopeCurve> preview = PreviewEnvelope(c.text, kPreviewControlRate, note);
    const Refusal* refusal = std::get_if<Refusal>(&preview);
    return refusal == nullptr || !refusal->message.ends_with("l'espressione è incompleta.");
}

TEST(CsoundExpsegRefusal, EveryLineRendersOrCarriesTheWarning) {
    const std::vector<LineCase> cases = EveryLine();
    ASSERT_GT(cases.size(), 1500u);
    const Result<NoteFields> first = FirstNoteFields(FirstNote{});
    ASSERT_TRUE(first);
    const std::vector<NoteFields> notes{*first};
    const std::string note = "  0  " + FormatDouble(first->p[2]) + "  " +
                             FormatDouble(first->p[3]) + "  " + FormatDouble(first->p[4]) + "  0.5";

    // Runs of up to kCasesPerRun compiling lines, one section each, and each other line alone.
    struct Placed {
        std::size_t run;
        int section;
    };
    std::vector<Placed> places(cases.size());
    std::vector<std::vector<std::size_t>> runs;
    std::size_t open = SIZE_MAX;  // the run that takes compiling lines now
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!Compiles(cases[i], *first)) {
            runs.push_back({i});
        } else {
            if (open == SIZE_MAX || runs[open].size() == kCasesPerRun) {
                open = runs.size();
                runs.emplace_back();
            }
            runs[open].push_back(i);
        }
        const std::size_t run = Compiles(cases[i], *first) ? open : runs.size() - 1;
        places[i] = {run, static_cast<int>(runs[run].size())};
    }
    std::vector<std::string> csds;
    const std::string table = ReadFixture("table_two_segments.txt");
    for (const std::vector<std::size_t>& run : runs) {
        std::vector<std::string> instruments;
        std::string score = table;
        for (std::size_t k = 0; k < run.size(); ++k) {
            InstrumentPlan plan;
            plan.number = static_cast<int>(k + 1);
            plan.envelope = cases[run[k]].text;
            plan.use = cases[run[k]].use;
            instruments.push_back(InstrumentText(plan));
            score += "\r\ni" + std::to_string(plan.number) + note + "\r\ns";
        }
        csds.push_back(CsdText(instruments, score));
    }
    const std::vector<CsoundReport> reports = RunCsoundAll(csds);

    std::size_t refused = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CsoundReport& report = reports[places[i].run];
        SCOPED_TRACE(cases[i].name);
        const std::optional<ExpsegRefusal> warning = FindExpsegRefusal(cases[i].text, notes);
        if (!Compiles(cases[i], *first)) {
            // The picture says why; Csound compiles nothing, so no note is refused as an expseg.
            EXPECT_FALSE(report.Accepted()) << report.output;
            EXPECT_NE(report.output.find("cannot compile orchestra"), std::string::npos);
            EXPECT_FALSE(warning) << warning->message;
            continue;
        }
        EXPECT_TRUE(report.ErrorsIn(0).empty()) << report.output;
        const std::vector<std::string> errors = report.ErrorsIn(places[i].section);
        const bool expsegError = std::any_of(errors.begin(), errors.end(), [](const auto& e) {
            return e.find("(opcode expseg)") != std::string::npos;
        });
        EXPECT_TRUE(errors.empty() || warning) << cases[i].text << "\n" << errors.front();
        EXPECT_EQ(expsegError, warning.has_value()) << cases[i].text;
        if (warning) {
            ++refused;
            EXPECT_EQ(warning->note, 0u);
            EXPECT_TRUE(
                warning->message.starts_with("Csound rifiuterà questo expseg: sulla nota 1 "));
            EXPECT_TRUE(
                warning->message.ends_with("né cambi di segno (p3 = 0.1, p4 = 5000, p5 = 640)."))
                << warning->message;
        }
    }
    // Both kinds must be there, or the table proves nothing.
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, cases.size());
}

}  // namespace
}  // namespace tivarno::testing
