// SPDX-License-Identifier: GPL-3.0-or-later
// The soak's watch must see a cut output and a window made twice, or the soak proves nothing.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <ostream>
#include <variant>

#include "tests/support/case_table.hpp"
#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/soak/running_program.hpp"
#include "tools/soak/soak.hpp"

namespace tivarno::soak {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Plays short scenarios into a running program, then has an output watch judge the boxes: whole
// outputs must pass, while a shortened output or a second window of the same name must fail with a
// message that names it. Each test makes its RunningProgram first, because Play needs its facts
// and the boxes are looked up among its windows. An ASSERT in Play returns from Play alone, so
// after a failed step the calling test is marked failed but runs on.
void Play(const char* text, const scenario::ProgramFacts& facts) {
    const auto parsed = scenario::ParseScenario(QByteArray(text));
    ASSERT_TRUE(parsed.ok());
    for (const scenario::Step& step : *parsed) {
        ASSERT_EQ(scenario::PlayStep(step, facts).outcome, scenario::Outcome::Passed);
    }
}

// Gives null both for no match and for several, so a test never alters an arbitrary one of two
// boxes.
QWidget* Box(const QString& window, const QString& name) {
    const auto found = scenario::ControlsNamed(scenario::FindWindow(window), name);
    return found.size() == 1 ? found.front() : nullptr;
}

// All three designers shown, an output in each box.
constexpr const char* kOutputs =
    "click CmAssegna\nclick CmCmp\nshow FTable\nclick CmA\nclick CmSomma\n"
    "show Envelope\nclick OpLv1\nclick OpAA\nclick Envelope.CmCompila\n";

TEST(OutputWatch, PassesWholeOutputs) {
    RunningProgram program;
    Play(kOutputs, program.facts());
    OutputWatch watch;
    const Attempt<> checked = watch.check();
    EXPECT_TRUE(checked.ok()) << checked.failure().message.toStdString();
    // A watch that found no box could pass as well, so each box must also appear in seen().
    for (const char* box : {"Form1.TbOut", "FTable.TbOutTable", "Envelope.TbOut"}) {
        EXPECT_EQ(watch.seen().count(box), 1u) << box;
    }
}

struct CutOutput {
    const char* name;
    const char* window;
    const char* box;
    int keep;  // characters of the whole output left in the box
};

class OutputWatchCut : public ::testing::TestWithParam<CutOutput> {};

TEST_P(OutputWatchCut, NamesTheBoxOfACutOutput) {
    RunningProgram program;
    Play(kOutputs, program.facts());
    QWidget* box = Box(GetParam().window, GetParam().box);
    ASSERT_NE(box, nullptr);
    const QString whole = box->property("text").toString();
    // QString::left returns the whole text when `keep` is not below its length, so a row cuts
    // something only if its output is longer than `keep`.
    box->setProperty("text", whole.left(GetParam().keep));
    const Attempt<> checked = OutputWatch().check();
    ASSERT_FALSE(checked.ok());
    const QString& problem = checked.failure().message;
    // For the row statement_cut the message must begin with "FTable.TbOutTable".
    EXPECT_TRUE(problem.startsWith(QString(GetParam().window) + "." + GetParam().box))
        << problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OutputWatchCut,
    ::testing::Values(CutOutput{"passage_without_its_end", "Form1", "TbOut", 600},
                      CutOutput{"statement_cut", "FTable", "TbOutTable", 40},
                      CutOutput{"envelope_comment_alone", "Envelope", "TbOut", 47}),
    RowName{});

TEST(OutputWatch, NamesAWindowMadeTwice) {
    RunningProgram program;
    Play("show Envelope\n", program.facts());
    QWidget second;
    // The object name alone makes this bare, never shown widget count as a second Envelope.
    second.setObjectName("Envelope");
    const Attempt<> checked = OutputWatch().check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.failure().message.toStdString(), "2 windows named Envelope");
}

}  // namespace
}  // namespace tivarno::soak
