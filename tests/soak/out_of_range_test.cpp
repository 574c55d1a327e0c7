// SPDX-License-Identifier: GPL-3.0-or-later
// Every box that takes a number, given one beyond the range of where it goes: the message names
// the box and no output box changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <ostream>
#include <variant>

#include "tests/support/case_table.hpp"
#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/soak/running_program.hpp"

namespace tivarno::soak {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// One out-of-range entry: what to do first (the outputs are taken after it), the lines that
// type the number and press the button that reads it, and the whole message expected.
struct OutOfRangeCase {
    // These are plain pointers: GoogleTest copies a row but not its characters, so rows must hold
    // string literals.
    const char* name;
    const char* before;
    const char* entry;
    const char* message;
};

// A whole output in each of the three output boxes.
constexpr const char* kOutputs =
    "click CmAssegna\n"
    "click CmCmp\n"
    "show FTable\n"
    "set TbNseg \"2\"\n"
    "click CmA\n"
    "click CmrA\n"
    "click CmSomma\n"
    "show Envelope\n"
    "click OpLv1\n"
    "click OpAA\n"
    "click Envelope.CmCompila\n";

// The order matters: the test picks out the last two by index when it checks that they hold text.
const char* const kOutputBoxes[] = {"Form1.TbOut", "FTable.TbOutTable", "Envelope.TbOut"};

// A function that returns a value cannot use ASSERT, so a text that does not parse is recorded
// with ADD_FAILURE and gives an empty scenario. Play then has no steps to run, and the test has
// already failed.
scenario::Scenario Steps(const char* text) {
    auto parsed = scenario::ParseScenario(QByteArray(text));
    if (!parsed) {
        const auto& error = parsed.failure();
        ADD_FAILURE() << "line " << error.line << ": " << error.message.toStdString();
        return {};
    }
    return *parsed;
}

// Stops at the first step that does not pass, since later steps rely on the state it should have
// left. ASSERT_EQ returns from Play alone, so the calling test goes on with its own next line.
void Play(const char* text, const scenario::ProgramFacts& facts) {
    for (const scenario::Step& step : Steps(text)) {
        const scenario::StepResult result = scenario::PlayStep(step, facts);
        ASSERT_EQ(result.outcome, scenario::Outcome::Passed)
            << "line " << step.line << ": " << result.message.toStdString();
    }
}

// Splits a name such as FTable.TbOutTable at the first dot into window and control. The window
// part is needed because Form1 and Envelope both have a TbOut. An unresolved name gives a marker
// text, and a control without a text gives an empty string.
QString TextOfBox(const char* written) {
    const QString name(written);
    const scenario::ControlName control{name.section('.', 0, 0), name.section('.', 1), {}};
    const auto resolved = scenario::Resolve(control, true);
    if (!resolved) return "<no such box>";
    return scenario::TextOf(resolved->widget, false).value_or("");
}

class OutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

// Fills the three output boxes, plays the row's preparation, notes their texts, then plays the
// entry and compares. A refused number must not fail a step: the click still counts as passed, and
// the refusal is seen in the message. The same body serves the three windows, one instantiation
// each.
TEST_P(OutOfRange, NamesTheBoxAndKeepsEveryOutput) {
    // Created before the first step, because the steps and box lookups act on its windows.
    RunningProgram program;
    Play(kOutputs, program.facts());
    Play(GetParam().before, program.facts());
    QString before[std::size(kOutputBoxes)];
    for (std::size_t k = 0; k < std::size(kOutputBoxes); ++k)
        before[k] = TextOfBox(kOutputBoxes[k]);
    // The main box is left out of this check because the rows that end in CmCmp press CmAssegna
    // during preparation, which empties it.
    ASSERT_FALSE(before[1].isEmpty());
    ASSERT_FALSE(before[2].isEmpty());

    Play(GetParam().entry, program.facts());
    EXPECT_EQ(program.facts().lastMessage().toStdString(), GetParam().message);
    // The recorded text is not enough; the message window must also be showing.
    QWidget* message = scenario::FindWindow("Message");
    EXPECT_TRUE(message && message->isVisible());
    // All three boxes are compared, not only the one in the window under test, so a refusal that
    // disturbs another window's output fails too.
    for (std::size_t k = 0; k < std::size(kOutputBoxes); ++k) {
        EXPECT_EQ(TextOfBox(kOutputBoxes[k]).toStdString(), before[k].toStdString())
            << kOutputBoxes[k];
    }
}

// 1E400 is beyond a double, whose limit is about 1.8E308, and is quoted as typed. 1E39 fits a
// double but not a single, limit about 3.4E38: the instrument and P10's factor are still quoted as
// typed, but a field value fails when stored and is printed anew as 1E+39. In p4_computed the
// typed 3E38 fits a single; multiplying by series A makes the seventh value 3E38 x 21 = 6.3E39,
// and the message shows that result.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, OutOfRange,
    ::testing::Values(
        // Read by "Assegna".
        OutOfRangeCase{"instrument", "", "set TbStr \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Strumento = 1E400"},
        OutOfRangeCase{"p3", "", "set TbP3 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P3 = 1E400"},
        OutOfRangeCase{"p4", "", "set TbP4 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P4 = 1E400"},
        OutOfRangeCase{"p5", "", "set TbP5 \"-1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P5 = -1E400"},
        OutOfRangeCase{"p6", "", "set TbP6 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P6 = 1E400"},
        OutOfRangeCase{"p7", "", "set TbP7 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P7 = 1E400"},
        OutOfRangeCase{"factor_p3", "", "set TbZP3 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P3 = 1E400"},
        OutOfRangeCase{"factor_p4", "", "set TbZP4 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P4 = 1E400"},
        OutOfRangeCase{"factor_p5", "", "set TbZP5 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P5 = 1E400"},
        OutOfRangeCase{"factor_p6", "", "set TbZP6 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P6 = 1E400"},
        OutOfRangeCase{"factor_p7", "", "set TbZP7 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P7 = 1E400"},
        OutOfRangeCase{"factor_p8", "", "set TbZP8 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P8 = 1E400"},
        OutOfRangeCase{"factor_p9", "", "set TbZP9 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P9 = 1E400"},
        OutOfRangeCase{"factor_p10", "", "set TbZP10 \"1E400\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P10 = 1E400"},
        // Read by "Compila": the start, the last three fields, and every box its comments show.
        OutOfRangeCase{"start_at_compile", "click CmAssegna", "set TbAtk \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: Att. Iniz. = 1E400"},
        OutOfRangeCase{"p8_at_compile", "click CmAssegna", "set TbP8 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P8 = 1E400"},
        OutOfRangeCase{"p9_at_compile", "click CmAssegna", "set TbP9 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P9 = 1E400"},
        OutOfRangeCase{"p10_at_compile", "click CmAssegna", "set TbP10 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P10 = 1E400"},
        OutOfRangeCase{"p3_comment_at_compile", "click CmAssegna",
                       "set TbP3 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P3 = 1E400"},
        OutOfRangeCase{"p7_comment_at_compile", "click CmAssegna\nset TbP7 \"1\"",
                       "set TbP7 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P7 = 1E400"},
        OutOfRangeCase{"factor_comment_at_compile", "click CmAssegna",
                       "set TbZP4 \"1E400\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: Fat P4 = 1E400"},
        // Single-precision destinations: the instrument, the factor of P10, the seventh value
        // of P4..P10 and the first of P10, typed or computed.
        OutOfRangeCase{"instrument_single", "", "set TbStr \"1E39\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Strumento = 1E39"},
        OutOfRangeCase{"factor_p10_single", "", "set TbZP10 \"-1E39\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: Fat P10 = -1E39"},
        OutOfRangeCase{"p4_seventh_value", "", "set TbP4 \"1E39\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P4 = 1E+39"},
        OutOfRangeCase{"p7_seventh_value", "", "set TbP7 \"-3.5E38\"\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P7 = -3.5E+38"},
        OutOfRangeCase{"p4_computed", "", "set TbP4 \"3E38\"\nclick OpP4Oper 1\nclick CmAssegna",
                       "Numero fuori dall'intervallo ammesso: P4 = 6.3E+39"},
        OutOfRangeCase{"p10_first_value", "click CmAssegna", "set TbP10 \"1E39\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P10 = 1E+39"},
        OutOfRangeCase{"p9_seventh_value", "click CmAssegna", "set TbP9 \"4E38\"\nclick CmCmp",
                       "Numero fuori dall'intervallo ammesso: P9 = 4E+38"}),
    RowName{});

// The table number must fit a signed 16-bit integer, so 40000 is refused for being above 32767,
// although it is an ordinary number. The hexadecimal row presses Enter in the window instead of
// clicking CmSomma, so the key must lead to the same check; its text is quoted with the &H prefix.
INSTANTIATE_TEST_SUITE_P(
    TableDesigner, OutOfRange,
    ::testing::Values(OutOfRangeCase{"table_number", "", "set TbNTab \"1E400\"\nclick CmSomma",
                                     "Numero fuori dall'intervallo ammesso: N.Tab = 1E400"},
                      OutOfRangeCase{"table_number_16_bits", "",
                                     "set TbNTab \"40000\"\nclick CmSomma",
                                     "Numero fuori dall'intervallo ammesso: N.Tab = 40000"},
                      OutOfRangeCase{"table_number_hexadecimal", "",
                                     "set TbNTab \"&HFFFFFFFF\"\nkey FTable Enter",
                                     "Numero fuori dall'intervallo ammesso: N.Tab = &HFFFFFFFF"}),
    RowName{});

// K1 can fail by itself or through a product. 2E37 and 1E37 both fit a single, so in the product
// rows the result is what passes 3.4E38: that takes a multiplier above 17 for 2E37 and above 34
// for 1E37, which the two-level preparation reaches. The message quotes K1 as typed even then,
// unlike a computed P4. The staccato rows press CmAttiva first and have K1 read by CmCompila2
// instead of CmCompila.
INSTANTIATE_TEST_SUITE_P(
    EnvelopeDesigner, OutOfRange,
    ::testing::Values(
        OutOfRangeCase{"k1", "", "set TbK1 \"1E400\"\nclick Envelope.CmCompila",
                       "Numero fuori dall'intervallo ammesso: K1 = 1E400"},
        OutOfRangeCase{"k1_single", "", "set TbK1 \"-1E39\"\nclick Envelope.CmCompila",
                       "Numero fuori dall'intervallo ammesso: K1 = -1E39"},
        OutOfRangeCase{"k1_product", "", "set TbK1 \"2E37\"\nclick Envelope.CmCompila",
                       "Numero fuori dall'intervallo ammesso: K1 = 2E37"},
        OutOfRangeCase{"k1_two_levels_product", "click OpLv2\nclick OpAAAA",
                       "set TbK1 \"1E37\"\nclick Envelope.CmCompila",
                       "Numero fuori dall'intervallo ammesso: K1 = 1E37"},
        OutOfRangeCase{"staccato_k1", "click CmAttiva", "set TbK1 \"1E400\"\nclick CmCompila2",
                       "Numero fuori dall'intervallo ammesso: K1 = 1E400"},
        OutOfRangeCase{"staccato_k1_product", "click CmAttiva\nchoose CbSe1 0",
                       "set TbK1 \"2E37\"\nclick CmCompila2",
                       "Numero fuori dall'intervallo ammesso: K1 = 2E37"}),
    RowName{});

}  // namespace
}  // namespace tivarno::soak
