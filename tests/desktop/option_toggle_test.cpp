// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader's "Toggle" on an option does what a click on it does, in every option group of
// the three windows: what the windows show afterwards (the texts that the next assignment and
// compile write included) is the same as after the click, but for where the keyboard focus is.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/driven_program.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/screen_reader.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

struct ToggleCase {
    std::string name;
    std::string opening;  // the scenario lines before the choice
    std::string option;   // as a scenario line writes it
    std::string then;     // the lines after it that show what it recorded
};

// The dump without the keyboard focus, which a click moves to the option and a screen reader's
// action does not.
QJsonObject WithoutFocus(const QByteArray& dump) {
    QJsonObject state = QJsonDocument::fromJson(dump).object();
    for (auto window = state.begin(); window != state.end(); ++window) {
        if (!window->isObject()) continue;
        QJsonObject shown = window->toObject();
        shown.remove("focus");
        *window = shown;
    }
    return state;
}

void Toggle(QWidget* option) {
    tivarno::testing::ToggleAsScreenReader(option);
    scenario::Settle();
}

class OptionToggle : public ::testing::TestWithParam<ToggleCase> {};

// What the windows show after `opening`, `choose` and `then`, in a program of its own (the
// program keeps one window of each name).
QJsonObject Shown(const ToggleCase& row, const std::function<void(DrivenProgram&)>& choose) {
    DrivenProgram program;
    program.play(row.opening.c_str());
    choose(program);
    program.play(row.then.c_str());
    return WithoutFocus(program.dump());
}

TEST_P(OptionToggle, DoesWhatAClickDoes) {
    const ToggleCase& row = GetParam();
    const QJsonObject clicked =
        Shown(row, [&](DrivenProgram& p) { p.play(("click " + row.option + "\n").c_str()); });
    const QJsonObject toggled = Shown(row, [&](DrivenProgram& p) {
        QWidget* option = p.control(QString::fromStdString(row.option));
        ASSERT_TRUE(option);
        Toggle(option);
    });
    const QJsonObject unchosen = Shown(row, [](DrivenProgram&) {});

    EXPECT_NE(clicked, unchosen) << "the click changed nothing";
    EXPECT_EQ(toggled, clicked) << "after the click:\n"
                                << QJsonDocument(clicked).toJson().toStdString()
                                << "\nafter the toggle:\n"
                                << QJsonDocument(toggled).toJson().toStdString();
}

// The main window writes every field into the passage when P7 to P10 hold values; "Assegna" and
// "Compila" then show the choice in the comment lines.
constexpr const char* kEveryField =
    "set TbP7 \"1\"\nset TbP8 \"2\"\nset TbP9 \"3\"\nset TbP10 \"4\"\n";
constexpr const char* kPassage = "click CmAssegna\nclick CmCmp\n";

std::vector<ToggleCase> MainWindowCases() {
    const std::vector<std::string> fields{"P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};
    std::vector<ToggleCase> cases;
    for (const std::string& field : fields) {
        // The comment names the series of a field that is not constant.
        const std::string multiplied = kEveryField + ("click Op" + field + "Oper 1\n");
        cases.push_back({"series_of_" + field, multiplied, "Op" + field + " 3", kPassage});
        cases.push_back({"operation_of_" + field, kEveryField, "Op" + field + "Oper 1", kPassage});
    }
    cases.push_back({"chords", "", "AccOn", kPassage});
    return cases;
}

constexpr const char* kTable = "set TbNseg \"1\"\nclick CmA\nclick CmSomma\n";
constexpr const char* kEnvelope = "click Envelope.CmCompila\n";

std::vector<ToggleCase> DesignerCases() {
    return {
        {"table_size_512", "show FTable\n", "Op512", kTable},
        {"table_size_1024", "show FTable\n", "Op1024", kTable},
        {"table_size_2048", "show FTable\n", "Op2048", kTable},
        {"one_level", "show Envelope\n", "OpLv1", "click OpAA\nclick Envelope.CmCompila\n"},
        {"two_levels", "show Envelope\n", "OpLv2", "click OpABBA\nclick Envelope.CmCompila\n"},
        {"frequency", "show Envelope\nclick OpLv1\nclick OpAB\n", "OpFrq", kEnvelope},
        {"back_to_amplitude", "show Envelope\nclick OpLv1\nclick OpAB\nclick OpFrq\n", "OpAmp",
         kEnvelope},
        {"expseg", "show Envelope\nclick OpLv1\nclick OpBA\n", "OpExp", kEnvelope},
        {"back_to_linseg", "show Envelope\nclick OpLv1\nclick OpBA\nclick OpExp\n", "OpLin",
         kEnvelope},
        {"operation_add", "show Envelope\nclick OpLv1\nclick OpBB\n", "OpPiu", kEnvelope},
        {"back_to_multiply", "show Envelope\nclick OpLv1\nclick OpBB\nclick OpPiu\n", "OpPerX",
         kEnvelope},
        {"one_level_pattern", "show Envelope\nclick OpLv1\n", "OpBA", kEnvelope},
        {"two_level_pattern", "show Envelope\nclick OpLv2\n", "OpBABB", kEnvelope},
    };
}

INSTANTIATE_TEST_SUITE_P(MainWindow, OptionToggle, ::testing::ValuesIn(MainWindowCases()),
                         tivarno::testing::RowName());
INSTANTIATE_TEST_SUITE_P(Designers, OptionToggle, ::testing::ValuesIn(DesignerCases()),
                         tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
